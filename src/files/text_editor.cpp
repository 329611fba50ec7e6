/*
 * Starts the platform's text editor on one file, without waiting for it.
 */
#include "files/text_editor.h"

#include <QProcess>
#include <QStringList>

bool Start_Detached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool Start_Text_Editor(const QString& path, const Detached_Starter& start) {
    // An empty starter falls back to Start_Detached.
    return (start ? start : Start_Detached)(Text_Editor_Program(), QStringList{path});
}
