#include <windows.h>

#include <QDir>

#include "files/file_replace.h"

bool Replace_Held_Up_By_Another_Program(const QString& path) {
    // Ask for what a replacement needs, the right to delete the file, and share everything: only
    // another holder's sharing refuses it. A file that opens now was let go in the meantime.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE probe =
        ::CreateFileW(native.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return true;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
