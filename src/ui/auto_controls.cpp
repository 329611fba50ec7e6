#include "ui/auto_controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>

#include "files/text_editor.h"
#include "model/schedule.h"
#include "ui/main_window.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/show_value.h"
#include "ui/window_place.h"
#include "ui_tform13.h"

namespace {

// The time of day of a time text, "hh:mm:ss" (one-digit fields and a missing seconds field are taken
// as well); an invalid QTime when the text holds no time of day.
QTime Time_Of_Text(const QString& text) {
    QTime t = QTime::fromString(text, QStringLiteral("H:m:s"));
    if (!t.isValid())
        t = QTime::fromString(text, QStringLiteral("H:m"));
    return t;
}

// Puts a time into a picker. The program's own change is not an operator's edit, so the picker's
// change handler must not see it.
void Put_Time(QTimeEdit* picker, const QTime& time) {
    const QSignalBlocker quiet(picker);
    picker->setTime(time);
}

// Shows the two stored time texts in a group's pickers. A text that holds no time of day (a damaged
// setting) is reported and leaves both pickers as they were.
bool Show_Stored_Times(Notices& notices, QTimeEdit* first_picker, const QString& first_text,
                       QTimeEdit* second_picker, const QString& second_text) {
    const QTime first = Time_Of_Text(first_text);
    const QTime second = Time_Of_Text(second_text);
    for (const auto& [time, text] : {std::pair{first, first_text}, std::pair{second, second_text}}) {
        if (!time.isValid()) {
            notices.Show_Application_Error(QStringLiteral("'%1' is not a valid time").arg(text));
            return false;
        }
    }
    Put_Time(first_picker, first);
    Put_Time(second_picker, second);
    return true;
}

// The picker's time as a time text "hh:mm:ss".
QString Time_Text_Of(const QTimeEdit* picker) {
    QString text = picker->time().toString(QStringLiteral("hh:mm:ss"));
    if (text.size() < 8)
        text.prepend(QLatin1Char('0'));
    return text;
}

}  // namespace

Shedule_Answer Shedule_Lookup(Notices& notices, const QDate& today, int first_correction,
                              int second_correction) {
    Shedule_Answer answer;
    QFile file(QString::fromLatin1(kScheduleFileName));
    const QString full_path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        notices.Show_Application_Error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(full_path, file.errorString()));
        answer.kind = Shedule_Answer::Failed;
        return answer;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        notices.Show_Application_Error(
            QStringLiteral("Cannot read file \"%1\". %2").arg(full_path, file.errorString()));
        answer.kind = Shedule_Answer::Failed;
        return answer;
    }
    const Schedule_Lookup_Result result =
        Shedule_Lookup_Text(bytes, today, first_correction, second_correction);
    switch (result.kind) {
        case Schedule_Lookup_Result::Found:
            answer.kind = Shedule_Answer::Found;
            answer.first = result.first;
            answer.second = result.second;
            break;
        case Schedule_Lookup_Result::None:
            answer.kind = Shedule_Answer::None;
            break;
        case Schedule_Lookup_Result::Bad_Number:
            notices.Show_Application_Error(
                QStringLiteral("'%1' is not a valid integer value").arg(result.bad_text));
            answer.kind = Shedule_Answer::Failed;
            break;
    }
    return answer;
}

TForm13::TForm13(Program_Context& context, QWidget* parent)
    : QDialog(parent), ctx_(context), ui_(new Ui::TForm13) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    connect(ui_->Btn_Close_, &QPushButton::clicked, this, &QDialog::hide);

    connect(ui_->Button3, &QPushButton::clicked, this, Handler(ctx().notices, [this] { Button3Click(); }));

    // The controls store what they show into the settings, whoever changes them; these run first.
    Controller_Values* c = &ctx().settings.controller;
    connect(ui_->TntRadioGroup1, &Radio_Group::clicked, this,
            [this, c] { c->shedule_backlight = ui_->TntRadioGroup1->itemIndex(); });
    connect(ui_->TntRadioGroup2, &Radio_Group::clicked, this,
            [this, c] { c->shedule_brightness = ui_->TntRadioGroup2->itemIndex(); });
    connect(ui_->SpinEdit6, &QSpinBox::valueChanged, this, [c](int v) { c->off_correction = v; });
    connect(ui_->SpinEdit7, &QSpinBox::valueChanged, this, [c](int v) { c->on_correction = v; });
    connect(ui_->SpinEdit8, &QSpinBox::valueChanged, this, [c](int v) { c->morning_correction = v; });
    connect(ui_->SpinEdit9, &QSpinBox::valueChanged, this, [c](int v) { c->evening_correction = v; });
    connect(ui_->ComboBox2, &QComboBox::currentIndexChanged, this, [c](int i) { c->morning_brightness = i; });
    connect(ui_->ComboBox4, &QComboBox::currentIndexChanged, this, [c](int i) { c->evening_brightness = i; });

    // A sub-mode handler runs when its sub-mode becomes by time or by schedule, not when it is cleared.
    connect(ui_->TntRadioGroup1, &Radio_Group::clicked, this, Handler(ctx().notices, [this] {
                if (ui_->TntRadioGroup1->itemIndex() != -1)
                    TntRadioGroup1Click();
            }));
    connect(ui_->TntRadioGroup2, &Radio_Group::clicked, this, Handler(ctx().notices, [this] {
                if (ui_->TntRadioGroup2->itemIndex() != -1)
                    TntRadioGroup2Click();
            }));
    // Only the operator's edits reach these: the program blocks the pickers' signals when it sets them.
    connect(ui_->DateTimePicker1, &QTimeEdit::userTimeChanged, this,
            Handler(ctx().notices, [this] { DateTimePicker1Change(); }));
    connect(ui_->DateTimePicker2, &QTimeEdit::userTimeChanged, this,
            Handler(ctx().notices, [this] { DateTimePicker2Change(); }));
    connect(ui_->DateTimePicker3, &QTimeEdit::userTimeChanged, this,
            Handler(ctx().notices, [this] { DateTimePicker3Change(); }));
    connect(ui_->DateTimePicker4, &QTimeEdit::userTimeChanged, this,
            Handler(ctx().notices, [this] { DateTimePicker4Change(); }));
    connect(ui_->SpinEdit8, &QSpinBox::valueChanged, this,
            Handler(ctx().notices, [this] { SpinEdit8Change(); }));
    connect(ui_->SpinEdit9, &QSpinBox::valueChanged, this,
            Handler(ctx().notices, [this] { SpinEdit9Change(); }));
}

TForm13::~TForm13() = default;

void TForm13::Show_Command(const QString& text) {
    ui_->TntStatusBar1->setPanelText(0, text);
}

void TForm13::Set_Picker_Formats() {
    for (QDateTimeEdit* picker :
         {ui_->DateTimePicker1, ui_->DateTimePicker2, ui_->DateTimePicker3, ui_->DateTimePicker4})
        picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

// By time the operator sets the times and the corrections do not apply; by schedule the times come from
// the schedule file and only the corrections can be changed.
void TForm13::Apply_Brightness_States(bool by_schedule) {
    ui_->DateTimePicker1->setEnabled(!by_schedule);
    ui_->DateTimePicker2->setEnabled(!by_schedule);
    for (QWidget* w : {static_cast<QWidget*>(ui_->SpinEdit8), static_cast<QWidget*>(ui_->SpinEdit9),
                       static_cast<QWidget*>(ui_->Label25), static_cast<QWidget*>(ui_->Label26)})
        w->setEnabled(by_schedule);
}

void TForm13::Apply_Backlight_States(bool by_schedule) {
    ui_->DateTimePicker3->setEnabled(!by_schedule);
    ui_->DateTimePicker4->setEnabled(!by_schedule);
    for (QWidget* w : {static_cast<QWidget*>(ui_->SpinEdit6), static_cast<QWidget*>(ui_->SpinEdit7),
                       static_cast<QWidget*>(ui_->Label23), static_cast<QWidget*>(ui_->Label24)})
        w->setEnabled(by_schedule);
}

void TForm13::Show_Controller_Values() {
    Controller_Values& c = ctx().settings.controller;
    Show_Choice(ui_->TntRadioGroup1, c.shedule_backlight);
    Show_Choice(ui_->TntRadioGroup2, c.shedule_brightness);
    Show_Number(ui_->SpinEdit6, c.off_correction);
    Show_Number(ui_->SpinEdit7, c.on_correction);
    Show_Number(ui_->SpinEdit8, c.morning_correction);
    Show_Number(ui_->SpinEdit9, c.evening_correction);
    Show_Item(ui_->ComboBox2, c.morning_brightness);
    Show_Item(ui_->ComboBox4, c.evening_brightness);
}

void TForm13::Choose_Sub_Mode(Automatic_Group group, int sub_mode) {
    (group == Automatic_Group::Brightness ? ui_->TntRadioGroup2 : ui_->TntRadioGroup1)
        ->setItemIndex(sub_mode);
}

void TForm13::Use_Group(Automatic_Group group, bool in_use) {
    if (group == Automatic_Group::Brightness) {
        ui_->TntGroupBox1->setEnabled(in_use);
        ui_->TntRadioGroup2->setEnabled(in_use);
    } else {
        ui_->GroupBox5->setEnabled(in_use);
        ui_->TntRadioGroup1->setEnabled(in_use);
    }
}

void TForm13::Offer_Sub_Modes(bool offered) {
    const Controller_Values& c = ctx().settings.controller;
    if (offered) {
        Apply_Brightness_States(c.shedule_brightness == 1);
        Apply_Backlight_States(c.shedule_backlight == 1);
        ui_->TntRadioGroup1->setEnabled(true);
        ui_->TntRadioGroup2->setEnabled(true);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->DateTimePicker1, ui_->DateTimePicker2, ui_->DateTimePicker3, ui_->DateTimePicker4,
             ui_->SpinEdit8, ui_->SpinEdit9, ui_->SpinEdit6, ui_->SpinEdit7, ui_->Label25, ui_->Label26,
             ui_->Label23, ui_->Label24})
        w->setEnabled(true);
    ui_->TntRadioGroup1->setEnabled(false);
    ui_->TntRadioGroup2->setEnabled(false);
    ui_->TntRadioGroup1->setItemIndex(0);
    ui_->TntRadioGroup2->setItemIndex(0);
}

void TForm13::Show_Backlight_Group(bool shown) {
    ui_->GroupBox5->setVisible(shown);
    const QWidget* above = shown ? static_cast<QWidget*>(ui_->GroupBox5) : ui_->TntGroupBox1;
    const int buttons_top = above->geometry().bottom() + 1 + 5;
    ui_->Button3->move(ui_->Button3->x(), buttons_top);
    ui_->Btn_Close_->move(ui_->Btn_Close_->x(), buttons_top);
    const int buttons_bottom = buttons_top + ui_->Btn_Close_->height();
    ui_->TntStatusBar1->move(ui_->TntStatusBar1->x(), buttons_bottom + 5);
    setFixedSize(width(), buttons_bottom + 5 + ui_->TntStatusBar1->height());

    // Resized while it shows, the dialog stays whole on the screen; the settings dialog below it moves
    // along.
    if (isVisible())
        Keep_Grown_Dialog_Whole(this, ctx().Form2, ctx().Form1);
}

void TForm13::Refresh_Schedule() {
    ui_->Button3->setEnabled(QFileInfo(QString::fromLatin1(kScheduleFileName)).isFile());
    TntRadioGroup2Click();
    TntRadioGroup1Click();
}

void TForm13::TntRadioGroup2Click() {
    const Program_Context& a = ctx();
    if (ui_->TntRadioGroup2->itemIndex() != 1) {
        if (Show_Stored_Times(ctx().notices, ui_->DateTimePicker1, a.settings.controller.morning_time,
                              ui_->DateTimePicker2, a.settings.controller.evening_time))
            Apply_Brightness_States(false);
        return;
    }
    ui_->Button3->setEnabled(true);
    const Shedule_Answer answer =
        Shedule_Lookup(ctx().notices, ctx().today(), ui_->SpinEdit8->value(), ui_->SpinEdit9->value());
    if (answer.kind == Shedule_Answer::Failed)
        return;  // reported; the pickers and their states stay as they were
    if (answer.kind == Shedule_Answer::Found) {
        Put_Time(ui_->DateTimePicker1, answer.first);
        Put_Time(ui_->DateTimePicker2, answer.second);
    }
    Apply_Brightness_States(true);
}

void TForm13::TntRadioGroup1Click() {
    const Program_Context& a = ctx();
    if (ui_->TntRadioGroup1->itemIndex() != 1) {
        if (Show_Stored_Times(ctx().notices, ui_->DateTimePicker3, a.settings.controller.off_time,
                              ui_->DateTimePicker4, a.settings.controller.on_time))
            Apply_Backlight_States(false);
        return;
    }
    ui_->Button3->setEnabled(true);
    const Shedule_Answer answer =
        Shedule_Lookup(ctx().notices, ctx().today(), ui_->SpinEdit6->value(), ui_->SpinEdit7->value());
    if (answer.kind == Shedule_Answer::Failed)
        return;
    if (answer.kind == Shedule_Answer::Found) {
        Put_Time(ui_->DateTimePicker3, answer.first);
        Put_Time(ui_->DateTimePicker4, answer.second);
    }
    Apply_Backlight_States(true);
}

void TForm13::DateTimePicker1Change() {
    ctx().settings.controller.morning_time = Time_Text_Of(ui_->DateTimePicker1);
}
void TForm13::DateTimePicker2Change() {
    ctx().settings.controller.evening_time = Time_Text_Of(ui_->DateTimePicker2);
}
void TForm13::DateTimePicker3Change() {
    ctx().settings.controller.off_time = Time_Text_Of(ui_->DateTimePicker3);
}
void TForm13::DateTimePicker4Change() {
    ctx().settings.controller.on_time = Time_Text_Of(ui_->DateTimePicker4);
}

// The brightness corrections refresh the brightness pickers at once; the backlight corrections only
// take effect at the next run of the backlight sub-mode handler.
void TForm13::SpinEdit8Change() {
    TntRadioGroup2Click();
}
void TForm13::SpinEdit9Change() {
    TntRadioGroup2Click();
}

void TForm13::Button3Click() {
    if (!QFileInfo(QString::fromLatin1(kScheduleFileName)).isFile())
        return;
    Start_Text_Editor(ctx().Program_Dir + QString::fromLatin1(kScheduleFileName), ctx().start_detached);
}

// The automatic controls dialog and the settings dialog stack to the right of the main window: the one
// shown second goes below the other, as far as the screen has room for it.
void TForm13::FormShow() {
    const Program_Context& a = ctx();
    if (!a.Form1)
        return;
    const QRect main = a.Form1->frameGeometry();
    int top = main.top();
    if (a.Form2 && a.Form2->isVisible()) {
        const QRect settings = a.Form2->frameGeometry();
        top = settings.top() + settings.height();
    }
    Place_Frame(this, QPoint(main.left() + main.width() + 20, top), a.Form1);
}

void TForm13::FormHide() {
    const Program_Context& a = ctx();
    if (!a.Form1 || !a.Form2 || !a.Form2->isVisible())
        return;
    Place_Frame(a.Form2, QPoint(a.Form2->frameGeometry().left(), a.Form1->frameGeometry().top()), a.Form1);
}

void TForm13::showEvent(QShowEvent* event) {
    const Notice_Scope once(ctx().notices);  // each distinct error text once within one showing
    if (!event->spontaneous())
        Run_Handler(ctx().notices, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TForm13::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        Run_Handler(ctx().notices, [this] { FormHide(); });
    QDialog::hideEvent(event);
}
