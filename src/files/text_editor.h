#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program without a shell and without waiting for it; returns whether it could be started.
using Detached_Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
// The system's way: the program runs on its own.
bool Start_Detached(const QString& program, const QStringList& arguments);

// The editor that Start_Text_Editor starts. Windows: the system's own Notepad, by its full path in
// the system folder (never a notepad.exe that lies in the program's or the current folder).
// Elsewhere: xdg-open, which opens the file in the desktop's editor for text.
QString Text_Editor_Program();

// Starts the platform's text editor on a file through start, without a shell and without waiting
// for it: the path goes to the editor as one argument. Returns whether the editor could be started.
bool Start_Text_Editor(const QString& path, const Detached_Starter& start = Start_Detached);
