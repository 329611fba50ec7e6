// The controller settings line from the program's settings, and the report of its sending.
#include "ui/controller_settings.h"

#include <QTimer>

#include "board/settings_line.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_file.h"
#include "ui_tform1.h"

QByteArray Settings_Line_For_Sending(Program_Context& a) {
    Prepare_For_Sending(a.settings.controller);
    Show_Controller_Values(a);
    return Build_Settings_Line(a.settings);
}

void TForm1::Send_Controller_Setting(Outcome outcome) {
    Show_Report(Report_For(Operation::Settings_Line, outcome));
    const auto save = [this, outcome] {
        if (outcome == Outcome::Ok)
            Run_Handler(ctx().notices, [this] { Save_Settings(ctx()); });
        // The file holds what was last sent or tried.
        Run_Handler(ctx().notices, [this] { Save_Controller_Settings(ctx()); });
    };
    if (outcome != Outcome::Ok) {
        save();
        return;
    }
    ui()->ProgressBar1->setValue(1000);
    // The board has taken the line: the read-back goes out first and the files are written while
    // the board answers it. They end the same, and the upload does not wait for the disk.
    QTimer::singleShot(0, this, save);
}
