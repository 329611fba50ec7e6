// The reading error dialog.
#include <QLabel>

#include "ui/error_dialogs.h"
#include "ui_tform10.h"

// setupUi must run first: Set_Line and Set_Up_Dialog act on the labels and button it creates.
TForm10::TForm10(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm10) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Line(ui_->TntLabel2, 16, true);
    Set_Up_Dialog(ui_->Button1);
}
TForm10::~TForm10() = default;
