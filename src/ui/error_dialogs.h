#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm8;
class TForm9;
class TForm10;
}  // namespace Ui

// The three error dialogs. Each is made once and reused; the caller shows it modally, and only
// when it is not already showing. "Ok" or the title bar ends it.
class Error_Dialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;
    // Shows the dialog modally unless it is visible already; returns at once, and finished() tells
    // when it has ended.
    void Show_Modal_Unless_Visible();
    void Button1Click();

  protected:
    void Set_Up_Dialog(class QPushButton* ok);
    // A line of the dialog in its size in pixels and its weight. A line wider than its label is set
    // in the condensed face of the same family, so that it shows whole within the dialog's fixed size.
    static void Set_Line(class QLabel* label, int pixels, bool bold);
};

class TForm8 : public Error_Dialog {  // connection error
    Q_OBJECT
  public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;
    Ui::TForm8* ui() const { return ui_.get(); }

  private:
    std::unique_ptr<Ui::TForm8> ui_;
};

class TForm9 : public Error_Dialog {  // sending error
    Q_OBJECT
  public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;
    Ui::TForm9* ui() const { return ui_.get(); }

  private:
    std::unique_ptr<Ui::TForm9> ui_;
};

class TForm10 : public Error_Dialog {  // reading error
    Q_OBJECT
  public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;
    Ui::TForm10* ui() const { return ui_.get(); }

  private:
    std::unique_ptr<Ui::TForm10> ui_;
};
