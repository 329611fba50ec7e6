#include "ui/settings_dialog.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>

#include "files/data_file_format.h"
#include "files/file_write.h"
#include "model/rounding.h"
#include "model/schedule.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/tablo_type.h"
#include "ui/window_place.h"
#include "ui_tform1.h"
#include "ui_tform13.h"
#include "ui_tform2.h"

namespace {
void Connect_Display_Handlers(TForm2* form);
void Connect_Operator_Settings(TForm2* form);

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
    auto put = [](QSpinBox* box, int value) { box->setValue(qBound(box->minimum(), value, box->maximum())); };
    put(ui_->SpinEdit1, Round_Half_Even(a.Auto_Load_Intvl, 1000));
    put(ui_->SpinEdit5, Round_Half_Even(a.settings.timeout_ms, 100));
    ui_->CheckBox2->setChecked(a.Send_If_Changed);
    put(ui_->SpinEdit4, a.settings.attempts);

    if (TForm13* autos = a.Form13) {
        autos->ui()->Button3->setEnabled(QFileInfo(QString::fromLatin1(kScheduleFileName)).isFile());
        autos->TntRadioGroup2Click();
        autos->TntRadioGroup1Click();
    }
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
    a.Auto_Load_Intvl = ui_->SpinEdit1->value() * 1000;
    a.Send_If_Changed = ui_->CheckBox2->isChecked();
    a.settings.timeout_ms = ui_->SpinEdit5->value() * 100;
    a.settings.attempts = ui_->SpinEdit4->value();
    TForm1* main = a.Form1;
    if (main && a.Form12)
        for (int row = 1; row <= 10; ++row)
            main->Set_Row_Name(row, a.Form12->Name_Edit(row)->text());
    hide();
    if (main)
        main->Save_Settings();
}

// A time-out changed during an exchange applies from its next attempt.
void TForm2::SpinEdit5Change() {
    ctx().settings.timeout_ms = ui_->SpinEdit5->value() * 100;
    if (TForm1* main = ctx().Form1)
        main->Save_Settings();
}

void TForm2::SpinEdit4Change() {
    ctx().settings.attempts = ui_->SpinEdit4->value();
    if (TForm1* main = ctx().Form1)
        main->Save_Settings();
}

void TForm2::CheckBox2Click() {
    ctx().Send_If_Changed = ui_->CheckBox2->isChecked();
    if (TForm1* main = ctx().Form1)
        main->Save_Settings();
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

    // Grown, the dialog stays whole on the screen: it moves up as far as its new bottom needs.
    const QWidget* main = ctx().Form1;
    if (isVisible())
        Place_Frame(this, frameGeometry().topLeft(), main);
    TForm13* autos = ctx().Form13;
    if (autos && autos->isVisible()) {
        const QRect own = frameGeometry();
        if (autos->frameGeometry().top() > own.top())
            Place_Frame(autos, QPoint(autos->frameGeometry().left(), own.top() + own.height()), main);
    }
}

void TForm2::SpinEdit10Change() {
    if (TForm1* main = ctx().Form1)
        main->FormResize();
}

// The one-way link: without replies from the board there is nothing to read, so the Read button
// and the board's events go with it.
void TForm2::CheckBox5Click() {
    TForm1* main = ctx().Form1;
    if (!main)
        return;
    const bool replies = !ui_->CheckBox5->isChecked();
    main->ui()->Btn_Read_->setVisible(replies);
    ui_->RadioGroup6->setEnabled(replies);
    Buttons_arrange();
    main->Save_Settings();
}

// Backlight control: shows or hides the backlight group of the automatic controls dialog and the
// backlight selector of the main window, and sizes both windows to what they show.
void TForm2::CheckBox9Click() {
    Program_Context& a = ctx();
    const bool shown = ui_->CheckBox9->isChecked();
    if (TForm13* autos = a.Form13) {
        Ui::TForm13* u = autos->ui();
        u->GroupBox5->setVisible(shown);
        const QWidget* above = shown ? static_cast<QWidget*>(u->GroupBox5) : u->TntGroupBox1;
        const int buttons_top = above->geometry().bottom() + 1 + 5;
        u->Button3->move(u->Button3->x(), buttons_top);
        u->Btn_Close_->move(u->Btn_Close_->x(), buttons_top);
        const int buttons_bottom = buttons_top + u->Btn_Close_->height();
        u->TntStatusBar1->move(u->TntStatusBar1->x(), buttons_bottom + 5);
        autos->setFixedSize(autos->width(), buttons_bottom + 5 + u->TntStatusBar1->height());
    }
    TForm1* main = a.Form1;
    if (!main)
        return;
    Ui::TForm1* m = main->ui();
    m->RadioGroup2->setVisible(shown);
    m->Panel2->resize(m->Panel2->width(), m->RadioGroup2->y() + (shown ? m->RadioGroup2->height() : 0) + 25);
    main->FormResize();
    main->Save_Settings();
}

void TForm2::TntCheckBox3Click() {
    TForm1* main = ctx().Form1;
    if (!main)
        return;
    main->ui()->RadioGroup1->setVisible(ui_->TntCheckBox3->isChecked());
    main->Save_Settings();
}
