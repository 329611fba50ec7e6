// Layout of the main window: the rows, the two panels, the buttons.
#include "ui/layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/tablo_type.h"
#include "ui/text_fit.h"
#include "ui_tform1.h"

namespace {

constexpr int kWindowWidth = 377;  // outer width, frame included
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 8;
constexpr int kPanelGap = 5;   // between the rows panel and the controls panel
constexpr int kBottomGap = 5;  // between the controls panel and the status bar
constexpr int kRowPitch = 30;
constexpr int kRowsPanelBase = 24;  // rows panel height = base + pitch x shown rows
constexpr int kNameLeft = 10;       // a row's name label
constexpr int kEditLeft = 232;      // a row's price edit
constexpr int kNameGap = 6;         // the least space between a name and its price

class Resize_Watcher : public QObject {
  public:
    explicit Resize_Watcher(TForm1* form) : QObject(form), form_(form) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::Resize)
            Run_Handler(form_->ctx().notices, [this] { form_->FormResize(); });
        return QObject::eventFilter(watched, event);
    }

  private:
    TForm1* form_;
};

// What the frame and caption add to the window's client size. Once the window is shown the
// platform knows it; before, and while what it reports is no frame (smaller than the window, as it can be
// while a window manager frames the window), the style's caption height and frame width stand in for it.
QSize Frame_Allowance(const QWidget* window) {
    if (window->isVisible()) {
        const QSize allowance = window->frameGeometry().size() - window->geometry().size();
        if (allowance.width() >= 0 && allowance.height() >= 0)
            return allowance;
    }
    const QStyle* style = window->style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QSize(2 * frame, caption + 2 * frame);
}

// The height that the main window's own layout gives a bar at the given width.
int Bar_Height(const QWidget* bar, int width) {
    if (!bar || bar->isHidden())
        return 0;
    const int for_width = bar->heightForWidth(width);
    return qMax(for_width >= 0 ? for_width : bar->sizeHint().height(), bar->minimumHeight());
}

}  // namespace

void Connect_Layout(TForm1* form) {
    form->installEventFilter(new Resize_Watcher(form));
}

void TForm1::FormResize() {
    Program_Context& a = ctx();
    if (a.Closing || !a.Form2 || !a.Form12)
        return;
    Ui::TForm1* m = ui();

    a.Form12->Choose_Board_Type(1);
    m->Panel1->hide();
    setWindowTitle(QStringLiteral("\"TERVO\" LTD. Halvik v1.11"));

    const int products = a.settings.products;
    int rows_height = kRowsPanelBase + kRowPitch * 10;
    for (int row = 1; row <= 10; ++row) {
        const int offset = kRowPitch * (row - 1);
        QLabel* name = Name_Label(row);
        name->move(kNameLeft, 15 + offset);
        name->adjustSize();
        Edit(row)->setGeometry(kEditLeft, 10 + offset, 81, 33);
        Row_Check(row)->setGeometry(320, 15 + offset, 25, 17);
        const bool shown = row == 1 || products >= row;
        name->setVisible(shown);
        Edit(row)->setVisible(shown);
        Row_Check(row)->setVisible(shown);
        if (!shown)
            rows_height -= kRowPitch;
    }
    m->Panel4->setGeometry(kPanelLeft, kPanelTop, m->Panel4->width(), rows_height);
    m->Panel2->move(kPanelLeft, m->Panel4->y() + m->Panel4->height() + kPanelGap);

    // The client area holds the menu bar, the two panels with their margins and the status bar.
    const QSize frame = Frame_Allowance(this);
    const int client_width = kWindowWidth - frame.width();
    const int client_height = Bar_Height(menuWidget(), client_width) + kPanelTop + m->Panel4->height() +
                              kPanelGap + m->Panel2->height() + kBottomGap +
                              Bar_Height(statusBar(), client_width);
    if (height() != client_height || maximumHeight() != client_height)
        setFixedSize(width(), client_height);

    for (QLabel* picture : {m->Flag_USD, m->Flag_EUR, m->Flag_GBP, m->Flag_RUR, m->Flag_FRF, m->Sign_USD,
                            m->Sign_EUR, m->Sign_GBP, m->Sign_RUR, m->Sign_FRF})
        picture->hide();
    for (int row : {2, 4, 6, 8, 10})
        Row_Check_Click(row);

    if (width() != client_width || maximumWidth() != client_width)
        setFixedSize(client_width, height());
    m->Panel4->resize(kWindowWidth - 25, m->Panel4->height());
    m->Panel2->resize(kWindowWidth - 25, m->Panel2->height());
    Buttons_arrange();
    m->ProgressBar1->resize(kWindowWidth - 40, m->ProgressBar1->height());
    m->RadioGroup1->resize(kWindowWidth - 40, m->RadioGroup1->height());
    m->RadioGroup2->resize(kWindowWidth - 40, m->RadioGroup2->height());
    m->Label3->move(m->Label3->x(), m->Panel2->height() - 17);
    for (int row : {1, 3, 5, 7, 9})
        Row_Check_Click(row);
}

void TForm1::Buttons_arrange() {
    Ui::TForm1* m = ui();
    const int w = (m->ProgressBar1->width() - 20) / 2;
    m->Btn_Send_->resize(w, m->Btn_Send_->height());
    m->Btn_Read_->resize(w, m->Btn_Read_->height());
    m->Btn_Send_->move(m->ProgressBar1->x(), m->Btn_Send_->y());
    m->Btn_Read_->move(m->ProgressBar1->x() + m->Btn_Send_->width() + 20, m->Btn_Read_->y());
}

void TForm1::Show_Read_Button(bool shown) {
    ui_->Btn_Read_->setVisible(shown);
}

void TForm1::Show_Backlight_Selector(bool shown) {
    Ui::TForm1* m = ui();
    m->RadioGroup2->setVisible(shown);
    m->Panel2->resize(m->Panel2->width(), m->RadioGroup2->y() + (shown ? m->RadioGroup2->height() : 0) + 25);
    FormResize();
}

void TForm1::Show_Brightness_Selector(bool shown) {
    ui_->RadioGroup1->setVisible(shown);
}

// A name wider than the room left of the price is set in the condensed face of its family, and where it
// is wider still, cut with an ellipsis; the whole name is then the label's tool tip.
void TForm1::Set_Row_Name(int row, const QString& name) {
    QLabel* label = Name_Label(row);
    constexpr int room = kEditLeft - kNameLeft - kNameGap;
    Fit_Text_Face(label, name, room);
    const QString shown = QFontMetrics(label->font()).elidedText(name, Qt::ElideRight, room);
    // The label is its edit's buddy, which makes an "&" in its text the mark of a shortcut key; doubled, it
    // shows as written.
    label->setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    label->setToolTip(shown == name ? QString() : name);
    label->adjustSize();

    // A screen reader names the price edit by its label; where the label shows less than the whole name,
    // or no name, the edit carries its name itself. The row's box says what it switches.
    const QString row_name = name.isEmpty() ? QStringLiteral("Row %1").arg(row) : name;
    Edit(row)->setAccessibleName(shown == name && !name.isEmpty() ? QString() : row_name);
    Row_Check(row)->setAccessibleName(name.isEmpty() ? QStringLiteral("Send row %1").arg(row)
                                                     : QStringLiteral("Send %1").arg(name));
}
