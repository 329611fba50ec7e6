#include "ui/tablo_type.h"

#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui_tform12.h"
#include "ui_tform2.h"

TForm12::TForm12(Program_Context& context, QWidget* parent)
    : QDialog(parent), ctx_(context), ui_(new Ui::TForm12) {
    ui_->setupUi(this);
    connect(ui_->RadioGroup2, &Radio_Group::clicked, this,
            Handler(ctx().notices, [this] { RadioGroup2Click(); }));
}

TForm12::~TForm12() = default;

QLineEdit* TForm12::Name_Edit(int row) const {
    QLineEdit* const edits[] = {ui_->Edit2_1, ui_->Edit2_2, ui_->Edit2_3, ui_->Edit2_4, ui_->Edit2_5,
                                ui_->Edit2_6, ui_->Edit2_7, ui_->Edit2_8, ui_->Edit2_9, ui_->Edit2_10};
    return edits[row - 1];
}

QComboBox* TForm12::Currency_Box(int index) const {
    QComboBox* const boxes[] = {ui_->TntComboBox1, ui_->TntComboBox2, ui_->TntComboBox3, ui_->TntComboBox4,
                                ui_->TntComboBox5};
    return boxes[index - 1];
}

// The price board: the names panel and the product count are shown, the currency controls hidden.
void TForm12::RadioGroup2Click() {
    ui_->Panel1->show();
    ui_->TntLabel1->show();
    ui_->Panel2->hide();
    ui_->SpinEdit1->hide();
    ui_->TntLabel2->hide();
    Program_Context& a = ctx();
    if (a.Form2)
        a.Form2->ui()->SpinEdit10->show();
    if (!a.Settings_Loading && a.Form1)
        a.Form1->FormResize();
}
