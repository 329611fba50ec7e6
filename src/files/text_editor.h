#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program without a shell and without waiting for it; returns whether it could be started.
using Detached_Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
// The system's way: the program runs on its own.
bool Start_Detached(const QString& program, const QStringList& arguments);

// Starts the platform's text editor on a file through start: the path goes to the editor as one
// argument (notepad.exe on Windows, xdg-open elsewhere). Returns whether the editor could be started.
bool Start_Text_Editor(const QString& path, const Detached_Starter& start = Start_Detached);
