#include "files/data_file_format.h"

#include "model/text_lines.h"

namespace {

const QByteArrayView kByte_Order_Mark("\xEF\xBB\xBF");

// A decimal comma stands for the point only where it cannot be anything else: alone, in a line
// without a point.
QByteArray With_Decimal_Point(QByteArrayView line) {
    QByteArray value = line.toByteArray();
    if (!value.contains('.') && value.count(',') == 1)
        value.replace(',', '.');
    return value;
}

}  // namespace

bool Data_File_Is_Text(const QByteArray& content) {
    return !content.contains('\0');
}

std::array<QByteArray, 10> Data_File_Lines(const QByteArray& content) {
    std::array<QByteArray, 10> values;
    size_t count = 0;
    QByteArrayView text = content;
    if (text.startsWith(kByte_Order_Mark))
        text = text.sliced(kByte_Order_Mark.size());
    For_Each_Text_Line(text, [&values, &count](QByteArrayView line, QByteArrayView) {
        values[count++] = With_Decimal_Point(line);
        return count < values.size();
    });
    static const QByteArray kBlankValue("     ");  // shared by every missing line, no copy each
    for (QByteArray& value : values) {
        if (value.isEmpty())
            value = kBlankValue;
    }
    return values;
}

QByteArray Data_File_Content(const std::array<QString, 10>& values) {
    QByteArray content;
    for (const QString& value : values)
        content += value.toLatin1() + "\r\n";
    return content;
}
