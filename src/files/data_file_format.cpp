#include "files/data_file_format.h"

#include "model/text_lines.h"

std::array<QByteArray, 10> Data_File_Lines(const QByteArray& content) {
    std::array<QByteArray, 10> values;
    size_t count = 0;
    For_Each_Text_Line(content, [&values, &count](QByteArrayView line, QByteArrayView) {
        values[count++] = line.toByteArray();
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
