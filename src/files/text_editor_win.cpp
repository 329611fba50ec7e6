#include <windows.h>

#include <QDir>
#include <QFileInfo>

#include "files/text_editor.h"

namespace {

// A folder the system names, through one of its GetSystemDirectoryW-like calls.
template <typename Call>
QString System_Folder(Call call) {
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = call(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(length)));
}

}  // namespace

QString Text_Editor_Program() {
    // System32 first, then the Windows folder, which has held notepad.exe too since its first days.
    // A full path: the system would otherwise look in the program's folder and the current folder
    // before its own.
    for (const QString& folder :
         {System_Folder(::GetSystemDirectoryW), System_Folder(::GetWindowsDirectoryW)}) {
        if (folder.isEmpty())
            continue;
        const QString notepad = QDir(folder).filePath(QStringLiteral("notepad.exe"));
        if (QFileInfo(notepad).isFile())
            return QDir::toNativeSeparators(notepad);
    }
    // No Notepad where the system keeps it: name the system folder's, so the start fails and says so.
    return QDir::toNativeSeparators(
        QDir(System_Folder(::GetSystemDirectoryW)).filePath(QStringLiteral("notepad.exe")));
}
