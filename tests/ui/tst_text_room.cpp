// Every text the operator sees fits its control: labels, buttons, check boxes, radio items and group
// titles in every window, and the error dialogs' lines and button stay clear of one another inside
// the dialog. The status bar panels keep their fixed widths and are left out.
#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "fixtures.h"
#include "ui/about.h"
#include "ui/program_context.h"
#include "ui/tablo_type.h"
#include "ui_tform10.h"
#include "ui_tform8.h"
#include "ui_tform9.h"

namespace {

// The width a control's text needs beyond its room, or 0 when it fits; label names the control.
struct Overflow {
    QString name;
    int excess;
};

int Text_Width(const QWidget* w, const QString& text) {
    return w->fontMetrics().horizontalAdvance(text);
}

QString Name_Of(const QWidget* w) {
    return w->window()->objectName() + "." + w->objectName() + " \"" +
           (qobject_cast<const QLabel*>(w)            ? qobject_cast<const QLabel*>(w)->text()
            : qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
            : qobject_cast<const QGroupBox*>(w)       ? qobject_cast<const QGroupBox*>(w)->title()
                                                      : QString()) +
           "\"";
}

int Excess(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return 0;
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        return Text_Width(label, label->text()) - room;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // The text is drawn in the contents rectangle beside the indicator.
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(w);
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        return Text_Width(button, button->text()) - contents.width();
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return Text_Width(button, button->text()) - contents.width();
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return 0;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return title.right() - (group->width() - 1);
    }
    return 0;
}

QList<Overflow> Overflows(QWidget* window) {
    QList<Overflow> found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        if (qobject_cast<Panel_Status_Bar*>(w->parentWidget()))
            continue;  // the status bar panels keep their widths and may elide
        const int excess = Excess(w);
        if (excess > 0)
            found.append({Name_Of(w), excess});
    }
    return found;
}

}  // namespace

class Tst_Text_Room : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;

    QWidget* window(const QString& name) const {
        Program& p = *fx->program;
        if (name == "TForm1")
            return p.Form1.get();
        if (name == "TForm2")
            return p.Form2.get();
        if (name == "TForm8")
            return p.Form8.get();
        if (name == "TForm9")
            return p.Form9.get();
        if (name == "TForm10")
            return p.Form10.get();
        if (name == "TForm11")
            return p.Form11.get();
        if (name == "TForm13")
            return p.Form13.get();
        return nullptr;
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        fx->start();
    }
    void cleanup() { fx.reset(); }

    void everyTextFitsItsControl_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"TForm1", "TForm2", "TForm8", "TForm9", "TForm10", "TForm11", "TForm13", "TAboutBox"})
            QTest::newRow(name) << QString(name);
    }
    void everyTextFitsItsControl() {
        QFETCH(QString, name);
        std::unique_ptr<TAboutBox> about;
        QWidget* w = window(name);
        if (name == "TAboutBox") {
            about = std::make_unique<TAboutBox>(fx->form1());
            w = about.get();
        }
        QVERIFY(w);
        // A run at a display scaling (QT_SCALE_FACTOR) names it here too, so a scaling that did not
        // reach the program fails instead of measuring at 100 %.
        if (qEnvironmentVariableIsSet("MORVANE_TEST_SCALE"))
            QCOMPARE(w->devicePixelRatioF(), qEnvironmentVariable("MORVANE_TEST_SCALE").toDouble());
        if (name == "TForm11")
            fx->form1()->est1Click();  // the test dialog takes its width from the main window
        QStringList lines;
        for (const Overflow& o : Overflows(w))
            lines << QString("%1 is %2 px wider than its room").arg(o.name).arg(o.excess);
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join("; ")));
    }

    // A product name wider than the room left of its price is set in the condensed face of its family, and
    // one too wide for that is cut with an ellipsis, the whole name then being the label's tool tip and
    // the price edit's spoken name. No name runs under its price.
    void longProductNamesStayClearOfThePrice() {
        TForm1* form = fx->form1();
        const QString condensed = QStringLiteral("EURO REGULAR 95");
        const QString cut = QStringLiteral("EURO SUPER REGULAR UNLEADED 95");
        fx->program->Form12->Name_Edit(1)->setText(condensed);
        fx->program->Form12->Name_Edit(2)->setText(cut);
        fx->program->Form2->Btn_OK_Click();

        QLabel* first = form->Name_Label(1);
        QCOMPARE(first->text(), condensed);
        QCOMPARE(QFontInfo(first->font()).family(), QString("DejaVu Sans Condensed"));
        QVERIFY(first->toolTip().isEmpty());
        QLabel* second = form->Name_Label(2);
        QVERIFY2(second->text().endsWith(QChar(0x2026)), qPrintable(second->text()));
        QVERIFY(cut.startsWith(second->text().chopped(1)));
        QCOMPARE(second->toolTip(), cut);
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Edit(2))->text(QAccessible::Name), cut);
        QCOMPARE(QFontInfo(form->Name_Label(3)->font()).family(), QString("DejaVu Sans"));  // REGULAR fits
        for (int row = 1; row <= 3; ++row) {
            QLabel* label = form->Name_Label(row);
            QVERIFY2(label->geometry().right() < form->Edit(row)->x(),
                     qPrintable(QString("row %1 ends at %2").arg(row).arg(label->geometry().right())));
            QVERIFY(Excess(label) <= 0);
        }
    }

    // The three lines and the button of each error dialog stand inside its 392 x 116 client area,
    // one below the other without overlapping; a line too wide for the family's normal face is set in
    // its condensed face, in the size and weight it was given.
    void errorDialogLinesAndButtonDoNotOverlap_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("connection") << 8;
        QTest::newRow("sending") << 9;
        QTest::newRow("reading") << 10;
    }
    void errorDialogLinesAndButtonDoNotOverlap() {
        QFETCH(int, which);
        QDialog* d = which == 8   ? static_cast<QDialog*>(fx->ctx().Form8)
                     : which == 9 ? static_cast<QDialog*>(fx->ctx().Form9)
                                  : static_cast<QDialog*>(fx->ctx().Form10);
        QCOMPARE(d->size(), QSize(392, 116));
        QList<QWidget*> parts;
        for (QLabel* l : d->findChildren<QLabel*>())
            parts << l;
        parts << d->findChild<QPushButton*>("Button1");
        std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (int i = 0; i < parts.size(); ++i) {
            QWidget* part = parts[i];
            QVERIFY2(d->rect().contains(part->geometry()), qPrintable(part->objectName()));
            if (i > 0)
                QVERIFY2(parts[i - 1]->geometry().bottom() < part->y(),
                         qPrintable(parts[i - 1]->objectName() + " overlaps " + part->objectName()));
            if (auto* label = qobject_cast<QLabel*>(part)) {
                // The whole line's height, ascent and descent, fits the label.
                QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->objectName()));
                QVERIFY(QFontInfo(label->font()).family().startsWith("DejaVu Sans"));
            }
        }
        QCOMPARE(Overflows(d).size(), 0);
    }

    // The sizes and weights the dialogs describe, in pixels.
    void errorDialogFonts() {
        auto check = [](QLabel* label, int pixels, bool bold) {
            QCOMPARE(QFontInfo(label->font()).pixelSize(), pixels);
            QCOMPARE(label->font().bold(), bold);
        };
        check(fx->ctx().Form8->ui()->TntLabel1, 16, true);
        check(fx->ctx().Form8->ui()->TntLabel3, 13, true);
        check(fx->ctx().Form8->ui()->TntLabel2, 13, false);
        check(fx->ctx().Form9->ui()->TntLabel1, 16, true);
        check(fx->ctx().Form10->ui()->TntLabel1, 16, true);
        check(fx->ctx().Form10->ui()->TntLabel2, 16, true);
        // Too wide for the normal face in 376 px: the condensed face of the same family.
        QCOMPARE(QFontInfo(fx->ctx().Form10->ui()->TntLabel2->font()).family(),
                 QString("DejaVu Sans Condensed"));
        QCOMPARE(QFontInfo(fx->ctx().Form10->ui()->TntLabel1->font()).family(), QString("DejaVu Sans"));
    }
};

QTEST_MAIN(Tst_Text_Room)
#include "tst_text_room.moc"
