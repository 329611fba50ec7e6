#pragma once

#include <QString>

class QWidget;

// Sets a control's text in the condensed face of its font's family (DejaVu Sans Condensed for
// DejaVu Sans) when the text is wider than room pixels in the face it has, and back in the family's
// normal face when it fits there. The size and weight stay. Where the family has no condensed face,
// nothing changes.
void Fit_Text_Face(QWidget* control, const QString& text, int room);
