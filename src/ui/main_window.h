#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "session/outcome.h"
#include "ui/panel_status_bar.h"
#include "ui/program_context.h"
#include "ui/radio_group.h"

namespace Ui {
class TForm1;
}

// The main window: the ten rows with their names, values and enable boxes, the Write and Read
// buttons, the progress bar, the brightness and backlight selectors, the clock and the status
// bar. Its handlers are spread over the subsystem folders by what they do; this file holds the
// start-up, the menu, the timers and the closing.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(Program_Context& context, QWidget* parent = nullptr);
    Program_Context& ctx() const { return ctx_; }
    ~TForm1() override;

    // Controls, by the names the rest of the program knows them by.
    QLineEdit* Edit(int row) const;       // Edit1 .. Edit10
    QLabel* Name_Label(int row) const;    // Label3_1 .. Label3_10
    QCheckBox* Row_Check(int row) const;  // CheckBox1, CheckBox1a, CheckBox2, ... CheckBox5a
    Ui::TForm1* ui() const { return ui_.get(); }
    Panel_Status_Bar* StatusBar1() const;
    void Set_Status(int panel, const QString& text);
    QString Status(int panel) const;

    QTimer Timer2;  // progress ticker, 10 ms, on while a reply is awaited and the bar still moves
    QTimer Timer3;  // the one-shot start-up step, 100 ms
    QTimer Timer5;  // event listener and clock, 1000 ms

    // Start-up, menu, timers and closing
    void FormCreate();
    void Timer3Timer();
    void Timer2Timer();
    void Timer5Timer();
    void Exit1Click();
    void Settings3Click();
    void AutoControls1Click();
    void est1Click();
    void About2Click();
    QStringList FormClose();  // saves the settings at closing; the texts of the saves that failed

    int Startup_Runs = 0;  // how often the start-up step ran (once)

    // Rows: value entry and enable boxes (ui/row_entry.cpp)
    void Fit_Row(int row);
    void Edit_Change(int row);                         // Edit1Change .. Edit10Change
    void Edit_Key_Press(int row, const QString& key);  // Edit1KeyPress .. Edit10KeyPress
    void Edit_Click(int row);                          // Edit1Click .. Edit10Click
    void Row_Check_Click(int row);                     // CheckBox1Click .. CheckBox5aClick
    void Apply_Row_Enable(int row);

    // Shows the row enables and the product names of the settings; no handler runs.
    void Show_Settings();

    // Data file (ui/data_file.cpp)
    void Save1Click();
    void Load1Click();
    void Show1Click();
    // Loads the rows from the data file; a changed content is sent unless told otherwise.
    enum class Send_Changed { Yes, No };
    void Load_Rows(Send_Changed send);

    // Layout of the rows (ui/layout.cpp)
    void FormResize();
    void Set_Row_Name(int row, const QString& name);  // the row label takes the name and its width
    // Shares the lower panel's width between the Write and Read buttons.
    void Buttons_arrange();
    // The parts that the settings show or hide: the Read button, and the two selectors with the
    // panel's height.
    void Show_Read_Button(bool shown);
    void Show_Backlight_Selector(bool shown);
    void Show_Brightness_Selector(bool shown);

    // Brightness and backlight selectors (ui/mode_selection.cpp)
    void RadioGroup1Click();
    void RadioGroup2Click();
    void Apply_Backlight_Code(int code);
    void Apply_Brightness_Code(int code);
    // The selectors show the modes of the settings' controller values (an item that they do not
    // offer is nothing chosen); no handler runs.
    void Show_Mode_Choices();
    // The selectors' items: the levels, with their automatic item when offered; nothing chosen.
    void Offer_Automatic_Items(bool offered);

    // Board operations (ui/main_operations.cpp, ui/controller_settings.cpp)
    void Btn_Send_Click();
    void Btn_Read_Click();
    void Upload_Values();
    void Read_Values();
    void Send_Controller_Setting(Outcome outcome);  // reports the settings line's outcome
    void Show_Report(const Outcome_Report& report);
    // Starts the progress ticker for a wait of at most limit_ms.
    void Start_Reply_Ticker(int limit_ms);
    int Reply_Limit = 1000;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Program_Context& ctx_;
    std::unique_ptr<Ui::TForm1> ui_;
};
