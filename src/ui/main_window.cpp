#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTime>
#include <memory>

#include "files/platform_error.h"
#include "model/rounding.h"
#include "ui/about.h"
#include "ui/auto_controls.h"
#include "ui/layout.h"
#include "ui/program_context.h"
#include "ui/row_entry.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/settings_file.h"
#include "ui/show_value.h"
#include "ui/test_dialog.h"
#include "ui/window_place.h"
#include "ui_tform1.h"

TForm1::TForm1(Program_Context& context, QWidget* parent)
    : QMainWindow(parent), ctx_(context), ui_(new Ui::TForm1) {
    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    StatusBar1()->setPanels(
        {{210, Qt::AlignLeft}, {67, Qt::AlignHCenter}, {45, Qt::AlignHCenter}, {55, Qt::AlignHCenter}});

    Timer2.setInterval(10);
    Timer2.setTimerType(Qt::PreciseTimer);
    Timer3.setInterval(100);
    Timer5.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(&Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    connect(&Timer5, &QTimer::timeout, this, &TForm1::Timer5Timer);

    connect(ui_->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(ui_->Settings3, &QAction::triggered, this, &TForm1::Settings3Click);
    connect(ui_->AutoControls1, &QAction::triggered, this, &TForm1::AutoControls1Click);
    connect(ui_->est1, &QAction::triggered, this, &TForm1::est1Click);
    connect(ui_->About2, &QAction::triggered, this, &TForm1::About2Click);
    connect(ui_->Show1, &QAction::triggered, this, Handler(ctx().notices, [this] { Show1Click(); }));
    connect(ui_->Load1, &QAction::triggered, this, Handler(ctx().notices, [this] { Load1Click(); }));
    connect(ui_->Save1, &QAction::triggered, this, Handler(ctx().notices, [this] { Save1Click(); }));
    connect(ui_->Btn_Send_, &QPushButton::clicked, this,
            Handler(ctx().notices, [this] { Btn_Send_Click(); }));
    connect(ui_->Btn_Read_, &QPushButton::clicked, this,
            Handler(ctx().notices, [this] { Btn_Read_Click(); }));
    Connect_Row_Entry(this);
    Connect_Layout(this);

    FormCreate();
    Timer3.start();
    Timer5.start();
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Edit(int row) const {
    QLineEdit* const edits[] = {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5,
                                ui_->Edit6, ui_->Edit7, ui_->Edit8, ui_->Edit9, ui_->Edit10};
    return edits[row - 1];
}

QLabel* TForm1::Name_Label(int row) const {
    QLabel* const labels[] = {ui_->Label3_1, ui_->Label3_2, ui_->Label3_3, ui_->Label3_4, ui_->Label3_5,
                              ui_->Label3_6, ui_->Label3_7, ui_->Label3_8, ui_->Label3_9, ui_->Label3_10};
    return labels[row - 1];
}

QCheckBox* TForm1::Row_Check(int row) const {
    QCheckBox* const boxes[] = {ui_->CheckBox1, ui_->CheckBox1a, ui_->CheckBox2, ui_->CheckBox2a,
                                ui_->CheckBox3, ui_->CheckBox3a, ui_->CheckBox4, ui_->CheckBox4a,
                                ui_->CheckBox5, ui_->CheckBox5a};
    return boxes[row - 1];
}

Panel_Status_Bar* TForm1::StatusBar1() const {
    return ui_->StatusBar1;
}
void TForm1::Set_Status(int panel, const QString& text) {
    StatusBar1()->setPanelText(panel, text);
}
QString TForm1::Status(int panel) const {
    return StatusBar1()->panelText(panel);
}

void TForm1::Show_Settings() {
    const Program_Settings& s = ctx().settings;
    for (int row = 1; row <= 10; ++row)
        Show_Check(Row_Check(row), s.row_enabled[row - 1]);
    for (int row = 1; row <= 10; ++row)
        Set_Row_Name(row, s.names[row - 1].Shown());
}

void TForm1::FormCreate() {
    Program_Context& a = ctx();
    a.Starting = true;
    a.Data_File_Name = QStringLiteral("Tablo_data.tbl");
    Controller_Values& c = a.settings.controller;
    c.morning_time = c.evening_time = c.off_time = c.on_time = QStringLiteral("00:00:00");
    a.Program_Dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void TForm1::Timer3Timer() {
    Timer3.stop();
    if (Startup_Runs++ > 0)
        return;
    Program_Context& a = ctx();
    const Notice_Scope once(a.notices);  // each distinct error text once within the start-up
    resize(width(), 285);
    Load_Settings(a);
    a.Form2->Show_Port_Settings();
    a.Form2->ComboBox1Change();
    for (int row = 1; row <= 10; ++row)
        a.Board_Value(row) = Edit(row)->text();
    a.Data_Text.clear();
    a.Last_Data_Text.clear();
    a.Form13->Set_Picker_Formats();
    a.Form2->TntCheckBox1Click();  // the settings dialog starts with its protocol panel folded away
    a.Starting = false;
}

void TForm1::Start_Reply_Ticker(int limit_ms) {
    Reply_Limit = limit_ms;
    Timer2.start();
}

// The bar moves by a step a tick while it is below 850 (5 times the tick's share of the time-out, in
// thousandths, rounded half to even), and the ticker stops once it has stopped moving: the time-out
// itself is the session's.
void TForm1::Timer2Timer() {
    QProgressBar* bar = ui_->ProgressBar1;
    if (bar->value() < 850) {
        const int step = 5 * Round_Half_Even(Timer2.interval() * 1000, Reply_Limit);
        bar->setValue(qMin(1000, bar->value() + step));
    }
    if (bar->value() >= 850)
        Timer2.stop();
}

void TForm1::Timer5Timer() {
    ui_->Label3->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::Settings3Click() {
    ctx().Form2->show();
}

void TForm1::AutoControls1Click() {
    ctx().Form13->show();
}

// The test dialog goes directly below the main window, as wide as its frame, placed before it shows so
// that its first showing stands where every later one does.
void TForm1::est1Click() {
    TForm11* test = ctx().Form11;
    const QRect outer = frameGeometry();
    const QMargins frame = Frame_Margins(test, this);
    test->resize(outer.width() - frame.left() - frame.right(), test->height());
    Place_Frame(test, QPoint(outer.left(), outer.top() + outer.height()), this);
    test->show();
}

void TForm1::About2Click() {
    TAboutBox box(this);
    box.exec();
}

// Saves the settings as the window closes; gives the texts of the saves that failed, each once.
QStringList TForm1::FormClose() {
    QStringList failed;
    const auto save = [&failed](const auto& step) {
        try {
            step();
        } catch (const Platform_Error& e) {
            if (!failed.contains(e.text()))
                failed << e.text();
        }
    };
    save([this] { Save_Settings(ctx()); });
    save([this] { Save_Controller_Settings(ctx()); });
    ctx().Closing = true;
    return failed;
}

void TForm1::closeEvent(QCloseEvent* event) {
    Program_Context& a = ctx();
    if (!a.Closing) {
        const QStringList failed = FormClose();
        if (!failed.isEmpty()) {
            // A save failed: the program ends once the operator has closed its error box, not with it,
            // whatever an operation still running has shown already. The files are not tried again.
            event->ignore();
            auto open = std::make_shared<qsizetype>(failed.size());
            for (const QString& text : failed)
                a.notices.Show_Own_Application_Error(text, [this, open] {
                    if (--*open == 0)
                        QTimer::singleShot(0, this, [this] { close(); });
                });
            return;
        }
    }
    // The boxes of the row errors are no longer needed.
    a.notices.Close_Row_Error_Box();
    event->accept();
}
