#include "ui/error_dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/text_fit.h"
#include "ui_tform10.h"
#include "ui_tform8.h"
#include "ui_tform9.h"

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
        move(screen->availableGeometry().center() - rect().center());
    }
    // Modal without a loop of its own: the session goes on while it shows.
    show();
}

void Error_Dialog::Button1Click() {
    hide();
    done(QDialog::Accepted);
}

namespace {
// A line of an error dialog in its size in pixels and its weight. A line wider than its label is set
// in the condensed face of the same family, so that it shows whole within the dialog's fixed size.
void Set_Line(QLabel* label, int pixels, bool bold) {
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    Fit_Text_Face(label, label->text(), label->contentsRect().width());
}
}  // namespace

TForm8::TForm8(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm8) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Line(ui_->TntLabel3, 13, true);
    Set_Line(ui_->TntLabel2, 13, false);
    Set_Up_Dialog(ui_->Button1);
}
TForm8::~TForm8() = default;

TForm9::TForm9(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm9) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Up_Dialog(ui_->Button1);
}
TForm9::~TForm9() = default;

TForm10::TForm10(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm10) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Line(ui_->TntLabel2, 16, true);
    Set_Up_Dialog(ui_->Button1);
}
TForm10::~TForm10() = default;
