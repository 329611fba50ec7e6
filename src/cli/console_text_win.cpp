#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "cli/console_text.h"

namespace {

void Write_To(FILE* stream, DWORD which, const QString& text) {
    std::fflush(stream);
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        // A console takes UTF-16 whatever its code page; it ends a line at "\n" by itself.
        const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD part = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
            if (!::WriteConsoleW(handle, wide, part, &written, nullptr) || written == 0)
                return;
            wide += written;
            left -= written;
        }
        return;
    }
    // Redirected: the same UTF-8 text as on Linux, lines ended as Windows text files end them.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

}  // namespace

void Write_Out(const QString& text) {
    Write_To(stdout, STD_OUTPUT_HANDLE, text);
}

void Write_Err(const QString& text) {
    Write_To(stderr, STD_ERROR_HANDLE, text);
}
