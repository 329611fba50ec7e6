#pragma once

#include <QDialog>
#include <memory>

#include "ui/program_context.h"

class Radio_Group;

namespace Ui {
class TForm2;
}

// The settings dialog: time-out, attempts, product count, flashing and the protocol log, and,
// in controls it never shows, settings that other parts of the program read and set.
class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(Program_Context& context, QWidget* parent = nullptr);
    Program_Context& ctx() const { return ctx_; }
    ~TForm2() override;
    Ui::TForm2* ui() const { return ui_.get(); }

    // The protocol log: every line received from the board.
    void Add_Protocol_Line(const QString& line);
    // Panel 0 of the dialog's status bar: the framed command of each exchange attempt.
    void Show_Command(const QString& text);

    // The port boxes show the session's port, parity and rate.
    void Show_Port_Settings();
    // The port: selection of the named port and the search for the board (ui/port_discovery.cpp).
    void ComboBox1Change();
    void Button2Click();
    // What the port box shows of the session's port search and selection.
    void Search_Started();
    void Search_Port_Opened(const QString& port_name);
    void Port_Selected(const QString& port_name, bool open_failed);

    // Showing, closing and the operator's settings (ui/settings_dialog.cpp)
    void FormShow();
    void FormHide();
    void Btn_OK_Click();
    void SpinEdit5Change();
    void SpinEdit4Change();
    void SpinEdit10Change();
    void TntCheckBox1Click();
    void Button4Click();
    void CheckBox2Click();
    void CheckBox5Click();
    void CheckBox9Click();
    void TntCheckBox3Click();

    // "Timer used" and "Controlled by": the selectors are offered their items again.
    void RadioGroup4Click();
    void RadioGroup2Click();
    Radio_Group* Timer_Choice() const;           // RadioGroup4
    Radio_Group* Control_Source_Choice() const;  // RadioGroup2
    // "Timer used" can be chosen again once the controller section has loaded.
    void Enable_Timer_Choice();

    // Shows the program's settings ("Settings" and "Tablo") and the controller's switches; no
    // handler runs.
    void Show_Settings();
    void Show_Controller_Values();
    // What the shown settings do to the other windows: the backlight and brightness selectors and
    // the automatic backlight group shown or hidden, the Read button and the events with the replies.
    void Apply_Backlight_Shown();
    void Apply_Brightness_Shown();
    void Apply_Replies();
    // The price board shows the product count.
    void Show_Product_Count();

    static constexpr int kProtocolLines = 5000;  // the log keeps the newest lines
    static constexpr int kProtocolPanelHeight = 225;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Colour_Port_Box(bool failed);
    Program_Context& ctx_;
    std::unique_ptr<Ui::TForm2> ui_;
};
