#include <QFile>

#include "files/append_line.h"

QString Append_Whole_Line(const QString& path, const QByteArray& line) {
    QFile file(path);
    // Append is O_APPEND here: every write goes to the end of the file as it is at that moment.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();

    QByteArray bytes = line + '\n';
    const qint64 size = file.size();
    if (size > 0) {
        char last = '\n';
        if (!file.seek(size - 1) || !file.getChar(&last))
            return file.errorString();
        if (last != '\n')
            bytes.prepend('\n');
    }
    // One write for the whole line, at the end wherever the read above left the position.
    const qint64 written = file.write(bytes);
    if (written != bytes.size())
        return written < 0 ? file.errorString() : QStringLiteral("short write");
    return {};
}
