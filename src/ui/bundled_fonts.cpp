/*
 * Registers the compiled-in font files under :/fonts/ once, and returns that first outcome to
 * every later caller.
 */
#include "ui/bundled_fonts.h"

#include <QFontDatabase>

namespace {
const char* const kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                              "DejaVuSansCondensed-Bold.ttf"};
}  // namespace

QList<Bundled_Font> Load_Bundled_Fonts() {
    // A file that fails to register is still listed, with id -1 and no families.
    static const QList<Bundled_Font> loaded = [] {
        QList<Bundled_Font> fonts;
        for (const char* name : kFiles) {
            Bundled_Font font;
            font.file = QStringLiteral(":/fonts/") + QLatin1String(name);
            font.id = QFontDatabase::addApplicationFont(font.file);
            if (font.id >= 0)
                font.families = QFontDatabase::applicationFontFamilies(font.id);
            fonts.append(font);
        }
        return fonts;
    }();
    return loaded;
}

QFont Window_Font() {
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}
