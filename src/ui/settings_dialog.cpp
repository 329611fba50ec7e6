#include "ui/settings_dialog.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>

#include "files/data_file_format.h"
#include "files/file_write.h"
#include "model/rounding.h"
#include "session/board_session.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_file.h"
#include "ui/show_value.h"
#include "ui/window_place.h"
#include "ui_tform2.h"

namespace {
void Connect_Display_Handlers(TForm2* form);
void Connect_Operator_Settings(TForm2* form);
void Connect_Stored_Settings(TForm2* form);

// Space between the "Close" button and the status bar, as the form is drawn.
constexpr int kGapBelowClose = 12;

}  // namespace

TForm2::TForm2(Program_Context& context, QWidget* parent)
    : QDialog(parent), ctx_(context), ui_(new Ui::TForm2) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui_->Memo3->setMaximumBlockCount(kProtocolLines);
    QStringList ports;
    for (int n = 1; n <= 14; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    ui_->ComboBox1->addItems(ports);
    ui_->ComboBox1->setEditable(true);
    ui_->ComboBox1->setCurrentText(QStringLiteral("COM1"));
    QStringList bauds;
    for (int b : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000,
                  256000, 460800})
        bauds << QString::number(b);
    ui_->ComboBox11->addItems(bauds);
    ui_->ComboBox11->setEditable(true);
    ui_->ComboBox3->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                              QStringLiteral("Mark"), QStringLiteral("Space")});
    ui_->ComboBox3->setEditable(true);
    connect(ui_->Button4, &QPushButton::clicked, ui_->Memo3, &QPlainTextEdit::clear);
    Connect_Stored_Settings(this);
    Connect_Display_Handlers(this);
    Connect_Operator_Settings(this);
}

TForm2::~TForm2() = default;

void TForm2::Add_Protocol_Line(const QString& line) {
    ui_->Memo3->appendPlainText(line);
}

void TForm2::Show_Command(const QString& text) {
    ui_->TntStatusBar1->setPanelText(0, text);
}

namespace {

// The controls without a handler of their own store what they show into the settings, whoever
// changes them.
void Connect_Stored_Settings(TForm2* form) {
    Ui::TForm2* ui = form->ui();
    Program_Settings* s = &form->ctx().settings;
    Controller_Values* c = &s->controller;
    QObject::connect(ui->Auto_Load_Chb, &QCheckBox::toggled, form, [s](bool on) { s->auto_load = on; });
    QObject::connect(ui->CheckBox3, &QCheckBox::toggled, form, [s](bool on) { s->manage_checksums = on; });
    const auto store = [form](Radio_Group* group, int Controller_Values::*value, Controller_Values* c) {
        QObject::connect(group, &Radio_Group::clicked, form,
                         [group, value, c] { c->*value = group->itemIndex(); });
    };
    store(ui->RadioGroup1, &Controller_Values::flash, c);
    store(ui->RadioGroup2, &Controller_Values::modem_used, c);
    store(ui->RadioGroup3, &Controller_Values::inverse, c);
    store(ui->RadioGroup4, &Controller_Values::timer_used, c);
    store(ui->RadioGroup5, &Controller_Values::temperature_used, c);
    store(ui->RadioGroup6, &Controller_Values::enable_events, c);
    store(ui->TntRadioGroup1, &Controller_Values::time_temp_display, c);
}

// A change of the product count, of the one-way link or of which selectors are shown runs its
// handler, from the program as well as from a click.
void Connect_Display_Handlers(TForm2* form) {
    Ui::TForm2* ui = form->ui();
    QObject::connect(ui->SpinEdit10, &QSpinBox::valueChanged, form,
                     Handler(form->ctx().notices, [form] { form->SpinEdit10Change(); }));
    QObject::connect(ui->CheckBox5, &QCheckBox::toggled, form,
                     Handler(form->ctx().notices, [form] { form->CheckBox5Click(); }));
    QObject::connect(ui->CheckBox9, &QCheckBox::toggled, form,
                     Handler(form->ctx().notices, [form] { form->CheckBox9Click(); }));
    QObject::connect(ui->TntCheckBox3, &QCheckBox::toggled, form,
                     Handler(form->ctx().notices, [form] { form->TntCheckBox3Click(); }));
}

// The operator's settings are stored, and the settings file saved, at every change.
void Connect_Operator_Settings(TForm2* form) {
    Ui::TForm2* ui = form->ui();
    // The boxes (Spin_Edit) take a number as typed and bring it into their range when they are left.
    QObject::connect(ui->SpinEdit5, &QSpinBox::valueChanged, form,
                     Handler(form->ctx().notices, [form] { form->SpinEdit5Change(); }));
    QObject::connect(ui->SpinEdit4, &QSpinBox::valueChanged, form,
                     Handler(form->ctx().notices, [form] { form->SpinEdit4Change(); }));
    QObject::connect(ui->CheckBox2, &QCheckBox::toggled, form,
                     Handler(form->ctx().notices, [form] { form->CheckBox2Click(); }));
    QObject::connect(ui->TntCheckBox1, &QCheckBox::toggled, form,
                     Handler(form->ctx().notices, [form] { form->TntCheckBox1Click(); }));
    QObject::connect(ui->Btn_OK_, &QPushButton::clicked, form,
                     Handler(form->ctx().notices, [form] { form->Btn_OK_Click(); }));
}

}  // namespace

void TForm2::showEvent(QShowEvent* event) {
    const Notice_Scope once(ctx().notices);  // each distinct error text once within one showing
    if (!event->spontaneous())
        Run_Handler(ctx().notices, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TForm2::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        Run_Handler(ctx().notices, [this] { FormHide(); });
    QDialog::hideEvent(event);
    // Shown modally only when the data file was missing; the Settings menu shows it modeless.
    if (!event->spontaneous())
        setWindowModality(Qt::NonModal);
}

Radio_Group* TForm2::Timer_Choice() const {
    return ui_->RadioGroup4;
}
Radio_Group* TForm2::Control_Source_Choice() const {
    return ui_->RadioGroup2;
}
void TForm2::Enable_Timer_Choice() {
    ui_->RadioGroup4->setEnabled(true);
}

void TForm2::Show_Settings() {
    Program_Settings& s = ctx().settings;
    Show_Check(ui_->Auto_Load_Chb, s.auto_load);
    Show_Check(ui_->CheckBox3, s.manage_checksums);
    Show_Number(ui_->SpinEdit10, s.products);
    Show_Check(ui_->CheckBox9, s.show_backlight);
    Show_Check(ui_->TntCheckBox3, s.show_brightness);
    Show_Check(ui_->CheckBox5, s.replys);
    int digits = s.digits;  // shown only
    Show_Number(ui_->SpinEdit3, digits);
}

void TForm2::Show_Controller_Values() {
    Controller_Values& c = ctx().settings.controller;
    Show_Choice(ui_->RadioGroup1, c.flash);
    Show_Choice(ui_->RadioGroup2, c.modem_used);
    Show_Choice(ui_->RadioGroup3, c.inverse);
    Show_Choice(ui_->RadioGroup4, c.timer_used);
    Show_Choice(ui_->RadioGroup5, c.temperature_used);
    Show_Choice(ui_->RadioGroup6, c.enable_events);
    Show_Choice(ui_->TntRadioGroup1, c.time_temp_display);
}

void TForm2::RadioGroup4Click() {
    Offer_Selector_Items(ctx());
}

// A change of the control source while the board is read is the read's own: the selectors are
// offered their items when it ends.
void TForm2::RadioGroup2Click() {
    const Program_Context& a = ctx();
    if (a.session && a.session->Reading_In_Progress())
        return;
    if (ui_->RadioGroup2->itemIndex() == -1)
        return;
    RadioGroup4Click();
}

void TForm2::FormShow() {
    Program_Context& a = ctx();

    // To the right of the main window; below the automatic controls dialog when that one is shown.
    if (const TForm1* main = a.Form1) {
        const QRect outer = main->frameGeometry();
        int top = outer.top();
        if (a.Form13 && a.Form13->isVisible()) {
            const QRect autos = a.Form13->frameGeometry();
            top = autos.top() + autos.height();
        }
        Place_Frame(this, QPoint(outer.left() + outer.width() + 20, top), main);
    }

    // Without a data file the rows have nothing to load: write one of ten zero values. A failed write
    // ends the showing here.
    const QString data_path = a.Program_Dir + a.Data_File_Name;
    if (!QFileInfo::exists(data_path)) {
        std::array<QString, 10> zeros;
        zeros.fill(QStringLiteral("0.000"));
        Write_File_Whole(data_path, Data_File_Content(zeros));
    }

    // The boxes show the settings in their own units. Where a box's value changes, its change
    // handler stores it again in milliseconds and saves.
    const Program_Settings& s = a.settings;
    auto put = [](QSpinBox* box, int value) { box->setValue(qBound(box->minimum(), value, box->maximum())); };
    put(ui_->SpinEdit1, Round_Half_Even(s.auto_load_interval_ms, 1000));
    put(ui_->SpinEdit5, Round_Half_Even(s.timeout_ms, 100));
    ui_->CheckBox2->setChecked(s.send_if_changed);
    put(ui_->SpinEdit4, s.attempts);

    if (TForm13* autos = a.Form13)
        autos->Refresh_Schedule();
}

// Hiding the settings dialog lets the automatic controls dialog move up beside the main window.
void TForm2::FormHide() {
    const Program_Context& a = ctx();
    if (!a.Form1 || !a.Form13 || !a.Form13->isVisible())
        return;
    Place_Frame(a.Form13, QPoint(a.Form13->frameGeometry().left(), a.Form1->frameGeometry().top()), a.Form1);
}

// "Close" takes the settings of the boxes, gives the rows their product names and saves.
void TForm2::Btn_OK_Click() {
    Program_Context& a = ctx();
    Program_Settings& s = a.settings;
    s.auto_load_interval_ms = ui_->SpinEdit1->value() * 1000;
    s.send_if_changed = ui_->CheckBox2->isChecked();
    s.timeout_ms = ui_->SpinEdit5->value() * 100;
    s.attempts = ui_->SpinEdit4->value();
    if (TForm1* main = a.Form1)
        for (int row = 1; row <= 10; ++row)
            main->Set_Row_Name(row, s.names[row - 1].Shown());
    hide();
    Save_Settings(a);
}

// A time-out changed during an exchange applies from its next attempt.
void TForm2::SpinEdit5Change() {
    ctx().settings.timeout_ms = ui_->SpinEdit5->value() * 100;
    Save_Settings(ctx());
}

void TForm2::SpinEdit4Change() {
    ctx().settings.attempts = ui_->SpinEdit4->value();
    Save_Settings(ctx());
}

void TForm2::CheckBox2Click() {
    ctx().settings.send_if_changed = ui_->CheckBox2->isChecked();
    Save_Settings(ctx());
}

// The protocol panel unfolds below the settings and the dialog grows with it; the automatic
// controls dialog, when it stands below this one, moves along.
void TForm2::TntCheckBox1Click() {
    const bool shown = ui_->TntCheckBox1->isChecked();
    QWidget* panel = ui_->Panel1;
    panel->resize(panel->width(), shown ? kProtocolPanelHeight : 0);
    panel->setVisible(shown);
    QWidget* close = ui_->Btn_OK_;
    close->move(close->x(), panel->y() + panel->height() + 5);
    QWidget* bar = ui_->TntStatusBar1;
    const int height = close->y() + close->height() + kGapBelowClose + bar->height();
    setFixedSize(width(), height);
    bar->setGeometry(0, height - bar->height(), width(), bar->height());

    // Grown, the dialog stays whole on the screen; the automatic controls dialog below it moves along.
    Keep_Grown_Dialog_Whole(this, ctx().Form13, ctx().Form1);
}

void TForm2::SpinEdit10Change() {
    ctx().settings.products = ui_->SpinEdit10->value();
    if (TForm1* main = ctx().Form1)
        main->FormResize();
}

void TForm2::Show_Product_Count() {
    ui_->SpinEdit10->show();
}

// The one-way link: without replies from the board there is nothing to read, so the Read button
// and the board's events go with it.
void TForm2::CheckBox5Click() {
    ctx().settings.replys = ui_->CheckBox5->isChecked();
    if (!ctx().Form1)
        return;
    Apply_Replies();
    Save_Settings(ctx());
}

void TForm2::Apply_Replies() {
    TForm1* main = ctx().Form1;
    if (!main)
        return;
    const bool replies = !ctx().settings.replys;
    main->Show_Read_Button(replies);
    ui_->RadioGroup6->setEnabled(replies);
    main->Buttons_arrange();
}

// Backlight control: shows or hides the backlight group of the automatic controls dialog and the
// backlight selector of the main window, and sizes both windows to what they show.
void TForm2::CheckBox9Click() {
    ctx().settings.show_backlight = ui_->CheckBox9->isChecked();
    Apply_Backlight_Shown();
    if (ctx().Form1)
        Save_Settings(ctx());
}

void TForm2::Apply_Backlight_Shown() {
    const bool shown = ctx().settings.show_backlight;
    if (TForm13* autos = ctx().Form13)
        autos->Show_Backlight_Group(shown);
    if (TForm1* main = ctx().Form1)
        main->Show_Backlight_Selector(shown);
}

void TForm2::TntCheckBox3Click() {
    ctx().settings.show_brightness = ui_->TntCheckBox3->isChecked();
    if (!ctx().Form1)
        return;
    Apply_Brightness_Shown();
    Save_Settings(ctx());
}

void TForm2::Apply_Brightness_Shown() {
    if (TForm1* main = ctx().Form1)
        main->Show_Brightness_Selector(ctx().settings.show_brightness);
}
