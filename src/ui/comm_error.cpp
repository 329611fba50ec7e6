// The connection error dialog.
#include <QLabel>

#include "ui/error_dialogs.h"
#include "ui_tform8.h"

// Sets the three labels with Set_Line, then hands Button1 to Set_Up_Dialog.
TForm8::TForm8(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm8) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Line(ui_->TntLabel3, 13, true);
    Set_Line(ui_->TntLabel2, 13, false);
    Set_Up_Dialog(ui_->Button1);
}
TForm8::~TForm8() = default;
