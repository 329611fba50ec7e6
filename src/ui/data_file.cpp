// The data file: the ten row values, one a line, beside the program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "files/data_file_format.h"
#include "files/file_write.h"
#include "files/platform_error.h"
#include "files/text_editor.h"
#include "model/fit_value.h"
#include "session/board_session.h"
#include "ui/error_dialogs.h"
#include "ui/main_operations.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/settings_dialog.h"

namespace {

QString Data_File_Path(const Program_Context& a) {
    return a.Program_Dir + a.Data_File_Name;
}

// Without a data file the settings dialog is shown modally; showing it makes the default file.
// When the operator has it open already, it only comes to the front.
void Ask_For_Data_File(Program_Context& a) {
    TForm2* settings = a.Form2;
    if (!settings)
        return;
    if (!settings->isVisible()) {
        if (a.session && a.session->Busy()) {
            // Asked from a step of an operation (a reload after a failed read-back): modal without a
            // loop of its own, so the session is never entered again from inside its own step. Its
            // showing has made the file by the time show() returns.
            settings->setWindowModality(Qt::ApplicationModal);
            settings->show();
        } else {
            settings->exec();
        }
    } else {
        settings->raise();
        settings->activateWindow();
    }
}

std::array<QString, 10> Board_Values(Program_Context& a) {
    std::array<QString, 10> values;
    for (int row = 1; row <= 10; ++row)
        values[row - 1] = a.Board_Value(row);
    return values;
}

}  // namespace

void TForm1::Save1Click() {
    Write_File_Whole(Data_File_Path(ctx()), Data_File_Content(Board_Values(ctx())), 2);
    Set_Status(0, QStringLiteral("Saved"));
}

void TForm1::Load1Click() {
    Load_Rows(Send_Changed::Yes);
}

void TForm1::Load_Rows(Send_Changed send) {
    Program_Context& a = ctx();
    const Notice_Scope once(a.notices);  // a file that cannot be written is told once, not per row
    const QString path = Data_File_Path(ctx());
    if (!QFileInfo::exists(path)) {
        Ask_For_Data_File(ctx());
        return;
    }

    QByteArray content;
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        content = file.readAll();
        file.close();
        // A file saved as UTF-16 would put its values on the wrong rows and then be saved over:
        // it is not loaded, and the rows and the file stay as they are.
        if (!Data_File_Is_Text(content))
            throw Platform_Error(
                QStringLiteral("Unable to read %1: it holds NUL bytes (is it saved as UTF-16?)")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    }
    Set_Status(0, QStringLiteral("Loading"));
    if (!readable)
        Write_File_Whole(path, QByteArray(), 2);
    // Loaded while a Read runs: these rows are newer than what the board will answer.
    if (a.session && a.session->Reading_In_Progress() && !a.session->Upload_Running())
        a.Rows_Loaded_During_Read = true;

    a.Data_Text.clear();
    const std::array<QByteArray, 10> lines = Data_File_Lines(content);
    for (int row = 1; row <= 10; ++row) {
        const QString value =
            Fit_Value(QString::fromLatin1(lines[row - 1]), a.Fit_Previous, a.Last_Key, a.Digit_Count, 0).text;
        a.Data_Text += value;
        a.Board_Value(row) = value;
    }
    for (int row = 1; row <= 10; ++row)
        Edit(row)->setText(a.Board_Value(row));

    // A changed content is sent: now, or as soon as the board and the error dialogs let it. So the
    // previous text always means what was sent or waits to be sent.
    if (send == Send_Changed::Yes && a.settings.send_if_changed && a.Data_Text != a.Last_Data_Text &&
        a.session)
        a.session->Request_Upload(Board_Session::Origin::Reload, Window_Upload_Request(a));
    a.Last_Data_Text = a.Data_Text;
    Set_Status(0, QStringLiteral("Loaded"));
}

void TForm1::Show1Click() {
    const QString path = QDir::toNativeSeparators(QFileInfo(Data_File_Path(ctx())).absoluteFilePath());
    if (!QFileInfo::exists(path)) {
        Ask_For_Data_File(ctx());
        return;
    }
    // The editor gets the path as one argument, with no shell between, and runs on its own.
    Start_Text_Editor(path, ctx().start_detached);
}
