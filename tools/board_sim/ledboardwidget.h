// What the board shows: the ten rows as red seven-segment digits with decimal points on black.
#pragma once

#include <QByteArrayList>
#include <QWidget>

namespace boardsim {

class LedBoardWidget : public QWidget {
    Q_OBJECT
  public:
    explicit LedBoardWidget(QWidget* parent = nullptr);

    void setRows(const QByteArrayList& rows);
    void setPortText(const QString& text);
    // The last controller settings received: brightness, backlight and flashing show on the rows.
    void setSettings(const QByteArrayList& settings);

    QSize sizeHint() const override { return {300, 560}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QByteArrayList rows_;
    QByteArrayList settings_;
    QString portText_;
    bool flashPhase_ = true;
};

}  // namespace boardsim
