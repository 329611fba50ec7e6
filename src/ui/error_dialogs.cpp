/*
 * Shared behaviour of the three error dialogs. Set_Up_Dialog freezes the dialog at its current
 * size, makes it modal and ties Ok to Button1Click. Show_Modal_Unless_Visible centres the dialog
 * and shows it without an event loop of its own. Set_Line sets a label's size and weight.
 */
#include "ui/error_dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/text_fit.h"

void Error_Dialog::Set_Up_Dialog(QPushButton* ok) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    setModal(true);
    connect(ok, &QPushButton::clicked, this, &Error_Dialog::Button1Click);
}

void Error_Dialog::Show_Modal_Unless_Visible() {
    if (isVisible())
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The dialog is centred on the primary screen's available area; with no primary screen it
        // keeps its last position.
        move(screen->availableGeometry().center() - rect().center());
    }
    // Modal without a loop of its own: the session goes on while it shows.
    show();
}

void Error_Dialog::Button1Click() {
    hide();
    done(QDialog::Accepted);
}

void Error_Dialog::Set_Line(QLabel* label, int pixels, bool bold) {
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    Fit_Text_Face(label, label->text(), label->contentsRect().width());
}
