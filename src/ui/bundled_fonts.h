#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The fonts the windows are laid out with travel inside the program (fonts/ in the source tree,
// compiled in as resources), so that a text takes the same room on every system and Georgian is
// drawn where the system has no font for it (a Windows without one, Wine).

// One bundled font file and what registering it gave.
struct Bundled_Font {
    QString file;          // ":/fonts/DejaVuSans.ttf"
    int id = -1;           // the application font's id; -1 when it could not be registered
    QStringList families;  // the families the file registered ("DejaVu Sans")
};

// Registers every bundled font with the application's font database (once; later calls return the
// first outcome). Needs a QGuiApplication.
QList<Bundled_Font> Load_Bundled_Fonts();

// The font the windows' texts are measured in where a form names none: DejaVu Sans, 9 points.
QFont Window_Font();
