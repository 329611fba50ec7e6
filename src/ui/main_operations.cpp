// The board operations as the windows show them: the Write and Read buttons, and the steps of the
// session's exchanges and operations on the main window, the dialogs and the status bar.
#include "ui/main_operations.h"

#include "board/request_lines.h"
#include "board/settings_line.h"
#include "session/board_session.h"
#include "ui/auto_controls.h"
#include "ui/controller_settings.h"
#include "ui/error_dialogs.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/settings_file.h"
#include "ui_tform1.h"

namespace {

// Re-enables the Read button and both selectors. The Write button is left as it is: within this
// file, only a taken read answer enables it again.
void Enable_Operation_Controls(Program_Context& a) {
    Ui::TForm1* m = a.Form1->ui();
    m->RadioGroup1->setEnabled(true);
    m->RadioGroup2->setEnabled(true);
    m->Btn_Read_->setEnabled(true);
}

// Called from Operation_Started, so that neither button nor selector can be used while the session
// runs an operation.
void Disable_Operation_Controls(Program_Context& a) {
    Ui::TForm1* m = a.Form1->ui();
    m->Btn_Read_->setEnabled(false);
    m->Btn_Send_->setEnabled(false);
    m->RadioGroup1->setEnabled(false);
    m->RadioGroup2->setEnabled(false);
}

}  // namespace

void TForm1::Btn_Send_Click() {
    Upload_Values();
}

void TForm1::Btn_Read_Click() {
    Read_Values();
}

void TForm1::Upload_Values() {
    // The session is used without a null check, so it must exist before the button can be clicked.
    // The request reads the rows only when it sends them.
    ctx().session->Request_Upload(Board_Session::Origin::Operator, Window_Upload_Request(ctx()));
}

void TForm1::Read_Values() {
    ctx().session->Request_Read_Back();
}

// Shows an outcome as the failure tables say: reloads first, then the status texts, the beeps and
// the dialog. A load that fails is shown and the report goes on.
void TForm1::Show_Report(const Outcome_Report& report) {
    Program_Context& a = ctx();
    if (report.reload_rows)
        Run_Handler(ctx().notices, [this] { Load1Click(); });
    if (report.clear_port_panel)
        Set_Status(1, QString());
    // The controller settings are reloaded after the rows, and each reload is wrapped on its own.
    if (report.reload_controller)
        Run_Handler(ctx().notices, [this] { Load_Controller_Settings(ctx()); });
    if (report.clear_command_panels) {
        Set_Status(2, QString());
        Set_Status(1, QString());
    }
    if (!report.status.isEmpty())
        Set_Status(0, report.status);
    // A beep count of zero or less gives no beep.
    for (int i = 0; i < report.beeps; ++i)
        ctx().notices.Beep();
    // An upload that a reload asks for waits until the dialog has closed.
    if (report.dialog != Outcome_Report::Dialog::None)
        a.session->Hold();
    // At most one dialog is shown per report. The error dialogs return at once, so Show_Report
    // ends while they are still open.
    switch (report.dialog) {
        case Outcome_Report::Dialog::None:
            break;
        case Outcome_Report::Dialog::Transport_Box:
            ctx().notices.Show_Transport_Message();
            break;
        case Outcome_Report::Dialog::Connection_Error:
            a.Form8->Show_Modal_Unless_Visible();
            break;
        case Outcome_Report::Dialog::Sending_Error:
            a.Form9->Show_Modal_Unless_Visible();
            break;
        case Outcome_Report::Dialog::Reading_Error:
            a.Form10->Show_Modal_Unless_Visible();
            break;
    }
}

// ---- the session's steps

void Window_Host::Attempt_Started(const QByteArray& framed_line, int limit_ms) {
    Program_Context& a = ctx();
    a.Form1->Timer5.stop();  // the clock label rests while the board is asked
    a.Form1->ui()->ProgressBar1->setValue(0);
    // The line's last two bytes are dropped before it is shown in the settings dialog and the auto
    // controls window.
    const QString shown = QString::fromLatin1(framed_line.chopped(2));
    a.Form2->Show_Command(shown);
    a.Form13->Show_Command(shown);
    a.Form1->Start_Reply_Ticker(limit_ms);
}

// The ticker stops whatever the outcome. Only Identity fills the bar to 1000; any other outcome
// leaves the bar where the ticker stopped. The clock then resumes.
void Window_Host::Exchange_Ended(Outcome outcome) {
    Program_Context& a = ctx();
    a.Form1->Timer2.stop();
    if (outcome == Outcome::Identity)
        a.Form1->ui()->ProgressBar1->setValue(1000);
    a.Form1->Timer5.start();
}

void Window_Host::Line_Received(const QByteArray& line) {
    ctx().Form2->Add_Protocol_Line(QString::fromLatin1(line));
}

void Window_Host::Search_Started() {
    ctx().Form2->Search_Started();
}

void Window_Host::Search_Port_Opened(const QString& port_name) {
    // The port is written into the settings at once, so that a later Save_Settings stores the port
    // actually in use.
    ctx().settings.port_number = port_name;
    ctx().Form2->Search_Port_Opened(port_name);
}

void Window_Host::Port_Selected(const QString& port_name, bool open_failed) {
    ctx().settings.port_number = port_name;
    ctx().Form2->Port_Selected(port_name, open_failed);
}

void Window_Host::Operation_Started(Operation operation) {
    Program_Context& a = ctx();
    // This scope is closed by End_Scope at the end of Operation_Ended.
    a.notices.Begin_Scope();  // each distinct error text once within the operation
    TForm1* f1 = a.Form1;
    // With send-if-changed off, and outside test mode, an upload first writes the current program
    // values to the data file.
    if (operation == Operation::Upload && !a.settings.send_if_changed && !a.Test_Mode)
        Run_Handler(ctx().notices, [f1] { f1->Save1Click(); });
    Disable_Operation_Controls(a);
}

void Window_Host::Operation_Sending() {
    ctx().Form1->Set_Status(0, QStringLiteral("Sending"));
}

void Window_Host::Operation_Reading() {
    ctx().Form1->Set_Status(0, QStringLiteral("Reading"));
}

void Window_Host::Settings_Line_Ended(Outcome outcome) {
    ctx().Form1->Send_Controller_Setting(outcome);
}

void Window_Host::Read_Answer_Taken(const Board_Reading& reading, bool verifying) {
    Program_Context& a = ctx();
    TForm1* f1 = a.Form1;
    if (verifying || a.Rows_Loaded_During_Read) {
        // The rows hold what was sent, or what the data file gave while the board was asked: the
        // board's values were compared, or are older than the rows, and are not applied.
        for (int row = 1; row <= 10; ++row)
            a.Board_Value(row) = f1->Edit(row)->text();
    } else {
        // Every row's program value takes the board's answer, but only checked rows show it in
        // their edit. The data file saved next therefore holds the board's values for all ten
        // rows, including unchecked ones.
        for (int row = 1; row <= 10; ++row) {
            a.Board_Value(row) = QString::fromLatin1(reading.rows[row - 1]);
            if (f1->Row_Check(row)->isChecked())
                f1->Edit(row)->setText(a.Board_Value(row));
        }
        Run_Handler(ctx().notices, [f1] { f1->Save1Click(); });
    }
    // The board's controller settings are applied and saved only on a plain read, never on the
    // verifying read-back inside an upload.
    if (!verifying) {
        Apply_Board_Controller_Settings(a, reading.controller);
        Run_Handler(ctx().notices, [&a] { Save_Settings(a); });
    }
    f1->ui()->ProgressBar1->setValue(1000);
    f1->Set_Status(0, QStringLiteral("Reading Ok"));
    // This is the only place in this file where the Write button is enabled again.
    f1->ui()->Btn_Send_->setEnabled(true);
}

void Window_Host::Operation_Ended(Operation operation, Outcome outcome, bool verifying) {
    Program_Context& a = ctx();
    TForm1* f1 = a.Form1;
    // A valid read answer showed its own texts when it was taken.
    if (!verifying && !(operation == Operation::Read_Back && outcome == Outcome::Ok))
        f1->Show_Report(Report_For(operation, outcome));
    if (operation == Operation::Read_Back) {
        // A plain read clears the flag that Load_Rows set. A verifying read-back leaves the flag
        // as it is.
        if (!verifying)
            a.Rows_Loaded_During_Read = false;
        // The selector items are offered again after every read-back, before the controls are
        // enabled and the settings saved.
        Offer_Selector_Items(a);
        Enable_Operation_Controls(a);
        Run_Handler(ctx().notices, [&a] { Save_Settings(a); });
    } else {
        Enable_Operation_Controls(a);
    }
    a.notices.End_Scope();
}

bool Error_Dialog_Showing(const Program_Context& a) {
    // Each dialog pointer is tested for null, so this can be asked before the dialogs exist.
    return (a.Form8 && a.Form8->isVisible()) || (a.Form9 && a.Form9->isVisible()) ||
           (a.Form10 && a.Form10->isVisible()) || a.notices.Transport_Box_Showing();
}

Upload_Request Window_Upload_Request(Program_Context& a) {
    Upload_Request upload;
    // The rows as the main window shows them when the upload sends them; the program's values become
    // what goes on the wire.
    upload.take_rows = [&a] {
        std::array<QString, 10> values;
        std::array<bool, 10> enabled{};
        for (int row = 1; row <= 10; ++row) {
            values[row - 1] = a.Form1->Edit(row)->text();
            enabled[row - 1] = a.Form1->Row_Check(row)->isChecked();
            // An unchecked row's program value becomes Digit_Count zeros; for example, with
            // Digit_Count 4 it becomes "0000". values keeps the edit's text, and enabled goes to
            // Values_Fields with it.
            a.Board_Value(row) =
                enabled[row - 1] ? values[row - 1] : QString(a.Digit_Count, QLatin1Char('0'));
        }
        return Values_Fields(values, enabled, a.Digit_Count);
    };
    // The optional always holds a line here.
    upload.take_settings_line = [&a] { return std::optional<QByteArray>(Settings_Line_For_Sending(a)); };
    return upload;
}

void Window_Host::Connect(Board_Session& session) {
    Board_Session* s = &session;
    // Every connection uses the session as its context object, so all of them end when the session
    // is destroyed. The lambdas capture this, so the host must live as long as the session can
    // emit.
    QObject::connect(s, &Board_Session::attemptStarted, s,
                     [this](const QByteArray& line, int limit) { Attempt_Started(line, limit); });
    QObject::connect(s, &Board_Session::exchangeEnded, s, [this](Outcome o) { Exchange_Ended(o); });
    QObject::connect(s, &Board_Session::lineReceived, s,
                     [this](const QByteArray& line) { Line_Received(line); });
    QObject::connect(s, &Board_Session::searchStarted, s, [this] { Search_Started(); });
    QObject::connect(s, &Board_Session::searchPortOpened, s,
                     [this](const QString& p) { Search_Port_Opened(p); });
    QObject::connect(s, &Board_Session::portSelected, s,
                     [this](const QString& p, bool failed) { Port_Selected(p, failed); });
    QObject::connect(s, &Board_Session::operationStarted, s, [this](Operation op) { Operation_Started(op); });
    QObject::connect(s, &Board_Session::operationSending, s, [this] { Operation_Sending(); });
    QObject::connect(s, &Board_Session::operationReading, s, [this] { Operation_Reading(); });
    QObject::connect(s, &Board_Session::settingsLineEnded, s, [this](Outcome o) { Settings_Line_Ended(o); });
    QObject::connect(s, &Board_Session::readAnswerTaken, s,
                     [this](const Board_Reading& r, bool verifying) { Read_Answer_Taken(r, verifying); });
    // The upload's read-back end reaches Operation_Ended as a verifying Read_Back. operationEnded
    // reaches it as non-verifying, so only the latter shows a report.
    QObject::connect(s, &Board_Session::uploadReadBackEnded, s,
                     [this](Outcome o) { Operation_Ended(Operation::Read_Back, o, true); });
    QObject::connect(s, &Board_Session::operationEnded, s,
                     [this](Operation op, Outcome o) { Operation_Ended(op, o, false); });
}
