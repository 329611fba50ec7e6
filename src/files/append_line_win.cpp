#include <windows.h>

#include <QDeadlineTimer>
#include <QDir>

#include "files/append_line.h"

namespace {

QString Last_Error() {
    return qt_error_string(int(::GetLastError()));
}

struct Handle_Closer {
    HANDLE handle;
    ~Handle_Closer() { ::CloseHandle(handle); }
};

// One byte far beyond the end of any log, which each appender locks for the moment of its append:
// the appends of all programs then follow one another, the look at the last byte included, also
// where the system does not make one append a single step (Wine finds the end and then writes
// there, so two programs can write at one offset). A lock beyond the end keeps no reader from the
// records, and the system drops it with the handle, however its holder ends.
struct Append_Turn {
    HANDLE file;
    OVERLAPPED range{};
    bool held = false;
    explicit Append_Turn(HANDLE f) : file(f) {
        range.OffsetHigh = 0x7FFFFFFF;
        // Appends take microseconds: a turn that does not come within two seconds belongs to a
        // program that hangs, and the line is appended without it.
        const QDeadlineTimer deadline(2000);
        while (!(held = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                                     &range)) &&
               ::GetLastError() == ERROR_LOCK_VIOLATION && !deadline.hasExpired())
            ::Sleep(1);
    }
    ~Append_Turn() {
        if (held)
            ::UnlockFileEx(file, 0, 1, 0, &range);
    }
};

}  // namespace

QString Append_Whole_Line(const QString& path, const QByteArray& line) {
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // FILE_APPEND_DATA without FILE_WRITE_DATA: the system places every write at the end of the
    // file as one step. Others may read, append, rename and delete meanwhile.
    const HANDLE file = ::CreateFileW(native.c_str(), FILE_READ_DATA | FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Last_Error();
    const Handle_Closer closer{file};
    const Append_Turn turn(file);

    QByteArray bytes = line + '\n';
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        return Last_Error();
    if (size.QuadPart > 0) {
        // The last byte, read at its offset: the file position plays no part in an append.
        OVERLAPPED at{};
        const ULONGLONG offset = ULONGLONG(size.QuadPart - 1);
        at.Offset = DWORD(offset & 0xFFFFFFFFu);
        at.OffsetHigh = DWORD(offset >> 32);
        char last = '\n';
        DWORD got = 0;
        if (!::ReadFile(file, &last, 1, &got, &at))
            return Last_Error();
        if (got == 1 && last != '\n')
            bytes.prepend('\n');
    }
    DWORD written = 0;
    if (!::WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr))
        return Last_Error();
    if (written != DWORD(bytes.size()))
        return QStringLiteral("short write");
    return {};
}
