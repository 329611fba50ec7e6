/*
 * Chooses between a font family's normal and condensed face: the text is measured in the normal
 * face, and the condensed face is used only when the text overflows room and that face exists.
 */
#include "ui/text_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

namespace {
const QString kCondensed = QStringLiteral(" Condensed");
}  // namespace

void Fit_Text_Face(QWidget* control, const QString& text, int room) {
    QFont font = control->font();
    QString family = QFontInfo(font).family();
    if (family.endsWith(kCondensed)) {  // measure in the normal face first
        family.chop(kCondensed.size());
        font.setFamily(family);
    }
    if (QFontMetrics(font).horizontalAdvance(text) > room) {
        QFont condensed = font;
        condensed.setFamily(family + kCondensed);
        // QFontInfo reports the family that was actually matched, so a missing condensed face
        // leaves the normal one in place.
        if (QFontInfo(condensed).family() == family + kCondensed)
            font = condensed;
    }
    control->setFont(font);
}
