#include "files/text_editor.h"

#include <QProcess>
#include <QStringList>

bool Start_Detached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool Start_Text_Editor(const QString& path, const Detached_Starter& start) {
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("notepad.exe");
#else
    const QString program = QStringLiteral("xdg-open");
#endif
    return (start ? start : Start_Detached)(program, QStringList{path});
}
