#include <sys/file.h>

#include <QFile>

#include "files/append_line.h"

QString Append_Whole_Line(const QString& path, const QByteArray& line) {
    QFile file(path);
    // Append is O_APPEND here: every write goes to the end of the file as it is at that moment.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();

    // Appenders take turns: a write another program is making can be seen half done by a read, and
    // the check below would then take its end for a torn line and add a stray line break.
    struct Turn {
        int fd;
        explicit Turn(int f) : fd(f) { ::flock(fd, LOCK_EX); }
        ~Turn() { ::flock(fd, LOCK_UN); }
    } turn(file.handle());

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
