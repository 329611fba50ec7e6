#include "files/file_write.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include "files/file_replace.h"
#include "files/platform_error.h"

namespace {
// How long a replacement waits for another program to let go of the file, and how often it tries.
constexpr int kReplaceWaitMs = 1000;
constexpr int kReplaceRetryMs = 20;
}  // namespace

void Write_File_Whole(const QString& path, const QByteArray& bytes, int open_tries) {
    const auto failure = [&path] {
        return Platform_Error(QStringLiteral("Unable to write to ") +
                              QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    };
    const QDeadlineTimer replace_deadline(kReplaceWaitMs);
    for (;;) {
        QSaveFile file(path);
        bool open = false;
        for (int attempt = 0; attempt < qMax(1, open_tries) && !open; ++attempt)
            open = file.open(QIODevice::WriteOnly);
        if (!open || file.write(bytes) != bytes.size())
            throw failure();
        if (file.commit())
            return;
        // The new content is whole beside the file; only its taking the file's place failed.
        // A file that another program holds open for a moment is taken again shortly.
        if (file.error() != QFileDevice::RenameError || replace_deadline.hasExpired() ||
            !Replace_Held_Up_By_Another_Program(path))
            throw failure();
        QThread::msleep(kReplaceRetryMs);
    }
}
