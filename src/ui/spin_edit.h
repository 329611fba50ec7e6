#pragma once

#include <QSpinBox>

// A spin box that takes a number as it is typed, also outside its range, and makes it the nearer end
// of the range when the box is left. A keystroke that cannot give a whole number is refused; an empty
// box counts as the lowest value.
class Spin_Edit : public QSpinBox {
    Q_OBJECT
  public:
    explicit Spin_Edit(QWidget* parent = nullptr);

  protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};
