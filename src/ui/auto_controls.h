#pragma once

#include <QDialog>
#include <QTime>
#include <memory>

#include "ui/program_context.h"

namespace Ui {
class TForm13;
}

// The two times of the day today from the schedule file "Shedule.shd" in the working folder, each shifted by
// its correction in minutes. A file that cannot be read, or a line before today's entry whose time columns
// are not numbers, is reported in the application's error box and gives Failed.
struct Shedule_Answer {
    enum Kind { Found, None, Failed } kind = None;
    QTime first, second;
};
Shedule_Answer Shedule_Lookup(Notices& notices, const QDate& today, int first_correction,
                              int second_correction);

// The two groups of the automatic controls dialog: brightness (by the main window's first selector)
// and backlight (by its second).
enum class Automatic_Group { Brightness, Backlight };

// The automatic controls dialog: times, corrections and levels of the automatic brightness and
// backlight, each group with its sub-mode (by time or by schedule file).
class TForm13 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm13(Program_Context& context, QWidget* parent = nullptr);
    Program_Context& ctx() const { return ctx_; }
    ~TForm13() override;
    Ui::TForm13* ui() const { return ui_.get(); }

    // Panel 0 of the dialog's status bar: the framed command of each exchange attempt.
    void Show_Command(const QString& text);
    void Set_Picker_Formats();

    // Sub-mode handlers, pickers, corrections, schedule button, placement
    void TntRadioGroup1Click();  // backlight sub-mode
    void TntRadioGroup2Click();  // brightness sub-mode
    void DateTimePicker1Change();
    void DateTimePicker2Change();
    void DateTimePicker3Change();
    void DateTimePicker4Change();
    void SpinEdit8Change();
    void SpinEdit9Change();
    void Button3Click();
    void FormShow();
    void FormHide();

    // The enabled states of a group's pickers, corrections and correction labels for its sub-mode.
    void Apply_Brightness_States(bool by_schedule);
    void Apply_Backlight_States(bool by_schedule);

    // Shows the controller values of the settings (sub-modes, corrections, levels); no handler runs.
    void Show_Controller_Values();
    // Chooses a group's sub-mode as a click would: its handler runs when it becomes by time or by
    // schedule.
    void Choose_Sub_Mode(Automatic_Group group, int sub_mode);
    // Puts a group and its sub-mode choice in use or out of use.
    void Use_Group(Automatic_Group group, bool in_use);
    // The timer rule's part here: with the automatic items offered each group's controls follow its
    // sub-mode; without, every time and correction is in use and both sub-modes are by time.
    void Offer_Sub_Modes(bool offered);
    // Shows or hides the backlight group; the buttons and the dialog's height follow.
    void Show_Backlight_Group(bool shown);
    // As the settings dialog shows: the schedule button is in use when the file is there, and both
    // groups show their times again.
    void Refresh_Schedule();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    Program_Context& ctx_;
    std::unique_ptr<Ui::TForm13> ui_;
};
