// The controller settings line built from the controls, and the report of its sending.
#include <QTimer>

#include "board/settings_line.h"
#include "session/board_session.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui_tform1.h"
#include "ui_tform13.h"
#include "ui_tform2.h"

std::optional<QByteArray> TForm2::Send_Settings() {
    Program_Context& a = ctx();
    if (a.Settings_Loading || a.session->Reading_In_Progress() || a.Settings_Sending)
        return std::nullopt;
    a.Settings_Sending = true;
    Ui::TForm13* f13 = a.Form13->ui();

    // Nothing chosen is sent as the first item; the selectors' handlers stay quiet meanwhile.
    const Mode_Codes codes = Build_Mode_Codes(a);
    if (ui_->RadioGroup1->itemIndex() < 0)
        ui_->RadioGroup1->setItemIndex(0);

    Controller_Settings s;
    s.brightness_code = codes.brightness;
    s.backlight_code = codes.backlight;
    s.flash = ui_->RadioGroup1->itemIndex();
    s.morning_time = a.Morning_Time;
    s.evening_time = a.Evening_Time;
    s.morning_correction = f13->SpinEdit8->value();
    s.evening_correction = f13->SpinEdit9->value();
    s.morning_level = f13->ComboBox2->currentIndex();
    s.evening_level = f13->ComboBox4->currentIndex();
    s.off_time = a.OFF_Time;
    s.on_time = a.ON_Time;
    s.off_correction = f13->SpinEdit6->value();
    s.on_correction = f13->SpinEdit7->value();
    // The last six are fixed: each setting takes its value first, then the line takes the setting.
    ui_->RadioGroup4->setItemIndex(1);
    s.timer_used = ui_->RadioGroup4->itemIndex();
    ui_->RadioGroup5->setItemIndex(1);
    s.temperature_used = ui_->RadioGroup5->itemIndex();
    ui_->TntRadioGroup1->setItemIndex(10);
    s.time_temp_display = ui_->TntRadioGroup1->itemIndex();
    ui_->RadioGroup6->setItemIndex(0);
    s.enable_events = ui_->RadioGroup6->itemIndex();
    ui_->RadioGroup3->setItemIndex(1);
    s.inverse = ui_->RadioGroup3->itemIndex();
    ui_->RadioGroup2->setItemIndex(1);
    s.modem_used = ui_->RadioGroup2->itemIndex();
    a.Settings_Sending = false;
    return Build_Settings_Line(s);
}

void TForm1::Send_Controller_Setting(Outcome outcome) {
    Show_Report(Report_For(Operation::Settings_Line, outcome));
    const auto save = [this, outcome] {
        if (outcome == Outcome::Ok)
            Run_Handler(ctx().notices, [this] { Save_Settings(); });
        // The file holds what was last sent or tried.
        Run_Handler(ctx().notices, [this] { Save_Controller_Settings(); });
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
