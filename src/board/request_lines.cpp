/*
 * Builds the bare request bodies; the caller frames them.
 */
#include "board/request_lines.h"

QByteArray Identity_Request() {
    return QByteArrayLiteral("WHO=");
}

QByteArray Read_Request() {
    return QByteArrayLiteral("READ=");
}

std::array<QByteArray, 10> Values_Fields(const std::array<QString, 10>& values,
                                         const std::array<bool, 10>& enabled, int digit_count) {
    const QString zeros(digit_count, QLatin1Char('0'));
    // The filling pads each field to five digits: with digit_count 4, an enabled "2.650" goes as
    // "2.6500" and a disabled row as "0000" plus "0". From five on, nothing is added.
    const QString filling = digit_count < 5 ? QString(5 - digit_count, QLatin1Char('0')) : QString();
    std::array<QByteArray, 10> fields;
    for (int row = 0; row < 10; ++row)
        fields[row] = ((enabled[row] ? values[row] : zeros) + filling).toLatin1();
    return fields;
}

QByteArray Values_Line(const std::array<QByteArray, 10>& fields) {
    // Every field, the last one included, is followed by a comma.
    QByteArray line = "SEND=";
    for (const QByteArray& field : fields)
        line += field + ',';
    return line;
}
