#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the platform's text editor on a file, without a shell and without waiting for it: the path
// goes to the editor as one argument. Returns whether the editor could be started.
bool Start_Text_Editor(const QString& path);

// The editor that Start_Text_Editor starts. Windows: the system's own Notepad, by its full path in
// the system folder (never a notepad.exe that lies in the program's or the current folder).
// Elsewhere: xdg-open, which opens the file in the desktop's editor for text.
QString Text_Editor_Program();

// Tests put a recorder in place of the real start; an empty function restores it.
using Detached_Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
void Set_Detached_Starter_For_Test(Detached_Starter starter);
