#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <memory>

#include "ui/program_context.h"

namespace Ui {
class TForm12;
}

// The board view dialog. It is never shown: its controls hold the board type, the product
// names, the currency count and the currency codes.
class TForm12 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm12(Program_Context& context, QWidget* parent = nullptr);
    Program_Context& ctx() const { return ctx_; }
    ~TForm12() override;
    Ui::TForm12* ui() const { return ui_.get(); }

    // Holders of the settings: the product name of row 1..10 (Edit2_1 .. Edit2_10) and the
    // currency code 1..5 (TntComboBox1 .. TntComboBox5).
    QLineEdit* Name_Edit(int row) const;
    QComboBox* Currency_Box(int index) const;

    // Applies the board type: the price board shows the product count and re-lays the main window.
    void RadioGroup2Click();
    // What the board type shows, without the main window's new layout.
    void Apply_Board_Type();
    // Chooses the board type as a click would.
    void Choose_Board_Type(int type);
    // Shows the names, the currency count and codes and the board type of the settings; no handler
    // runs.
    void Show_Settings();

  private:
    Program_Context& ctx_;
    std::unique_ptr<Ui::TForm12> ui_;
};
