#pragma once

#include <QByteArray>
#include <QString>

// Appends one line to the file at path, creating the file: the line and its "\n" land at the end
// of the file in one write, which another program appending to the same file at the same moment
// can neither split nor overwrite. When the file's last byte is not "\n" (a line torn by a crash),
// a "\n" goes first, so that the new line stands on its own.
//
// Linux: the file is opened with O_APPEND. Windows: with FILE_APPEND_DATA and without
// FILE_WRITE_DATA, the one access by which the system itself puts each write at the file's end
// (an append that seeks to the end and then writes loses a record when another program writes in
// between), and the appenders take turns by a byte-range lock, since Wine's append is such a seek
// and write.
//
// Returns an empty text when the line was written, otherwise the system's reason.
QString Append_Whole_Line(const QString& path, const QByteArray& line);
