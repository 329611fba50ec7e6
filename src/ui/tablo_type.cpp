/*
 * Keeps the board-type dialog's controls and the program settings in step. The constructor
 * connects the ten name edits, the five currency boxes, the count box and the board-type group so
 * that every change, by the operator or the program, is written into the settings. A board-type
 * click also runs RadioGroup2Click, which applies the board type and resizes the main window.
 * Show_Settings fills the controls from the settings with their signals blocked, so nothing is
 * written back and no handler runs.
 */
#include "ui/tablo_type.h"

#include <QSignalBlocker>

#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui_tform12.h"

TForm12::TForm12(Program_Context& context, QWidget* parent)
    : QDialog(parent), ctx_(context), ui_(new Ui::TForm12) {
    ui_->setupUi(this);
    // The controls store what they show into the settings, whoever changes them.
    Program_Settings* s = &ctx().settings;
    // Rows run from 1 to 10 and map to names[row - 1], as Name_Edit expects.
    for (int row = 1; row <= 10; ++row)
        connect(Name_Edit(row), &QLineEdit::textChanged, this,
                [s, row](const QString& text) { s->names[row - 1].Set_Shown(text); });
    for (int i = 1; i <= 5; ++i)
        connect(Currency_Box(i), &QComboBox::currentTextChanged, this,
                [s, i](const QString& text) { s->currency_codes[i - 1].Set_Shown(text); });
    connect(ui_->SpinEdit1, &QSpinBox::valueChanged, this, [s](int n) { s->valutas = n; });
    connect(ui_->RadioGroup2, &Radio_Group::clicked, this,
            [this, s] { s->board_type = ui_->RadioGroup2->itemIndex(); });
    // Qt calls slots in connection order, so board_type is already stored when RadioGroup2Click
    // runs.
    connect(ui_->RadioGroup2, &Radio_Group::clicked, this,
            Handler(ctx().notices, [this] { RadioGroup2Click(); }));
}

void TForm12::Show_Settings() {
    const Program_Settings& s = ctx().settings;
    for (int row = 1; row <= 10; ++row) {
        const QSignalBlocker quiet(Name_Edit(row));
        Name_Edit(row)->setText(s.names[row - 1].Shown());
    }
    for (int i = 1; i <= 5; ++i) {
        const QSignalBlocker quiet(Currency_Box(i));
        Currency_Box(i)->setCurrentText(s.currency_codes[i - 1].Shown());
    }
    const QSignalBlocker quiet_count(ui_->SpinEdit1), quiet_type(ui_->RadioGroup2);
    ui_->SpinEdit1->setValue(s.valutas);
    ui_->RadioGroup2->setItemIndex(s.board_type);
}

// Not blocked: a changed index emits clicked(), so board_type is stored and RadioGroup2Click runs
// as on a click. Choosing the type already shown emits nothing.
void TForm12::Choose_Board_Type(int type) {
    ui_->RadioGroup2->setItemIndex(type);
}

TForm12::~TForm12() = default;

QLineEdit* TForm12::Name_Edit(int row) const {
    QLineEdit* const edits[] = {ui_->Edit2_1, ui_->Edit2_2, ui_->Edit2_3, ui_->Edit2_4, ui_->Edit2_5,
                                ui_->Edit2_6, ui_->Edit2_7, ui_->Edit2_8, ui_->Edit2_9, ui_->Edit2_10};
    // row must be 1 to 10; any other value indexes outside the array.
    return edits[row - 1];
}

QComboBox* TForm12::Currency_Box(int index) const {
    QComboBox* const boxes[] = {ui_->TntComboBox1, ui_->TntComboBox2, ui_->TntComboBox3, ui_->TntComboBox4,
                                ui_->TntComboBox5};
    return boxes[index - 1];
}

void TForm12::RadioGroup2Click() {
    Apply_Board_Type();
    if (TForm1* main = ctx().Form1)
        main->FormResize();
}

// The price board: the names panel and the product count are shown, the currency controls hidden.
void TForm12::Apply_Board_Type() {
    // The same panels are shown and hidden whatever board_type holds.
    ui_->Panel1->show();
    ui_->TntLabel1->show();
    ui_->Panel2->hide();
    ui_->SpinEdit1->hide();
    ui_->TntLabel2->hide();
    if (TForm2* dialog = ctx().Form2)
        dialog->Show_Product_Count();
}
