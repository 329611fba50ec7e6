// The sending error dialog.
#include <QLabel>

#include "ui/error_dialogs.h"
#include "ui_tform9.h"

// setupUi creates TntLabel1 and Button1, so it must run before Set_Line and Set_Up_Dialog.
TForm9::TForm9(QWidget* parent) : Error_Dialog(parent), ui_(new Ui::TForm9) {
    ui_->setupUi(this);
    Set_Line(ui_->TntLabel1, 16, true);
    Set_Up_Dialog(ui_->Button1);
}
TForm9::~TForm9() = default;
