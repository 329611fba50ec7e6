// The radio selectors by keyboard and through the accessibility interface: an arrow key moves the
// choice, a screen reader's toggle chooses the item, both run the handler a click runs, and a group
// never shows two checked items.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "fixtures.h"
#include "ui/auto_controls.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/test_dialog.h"
#include "ui_tform1.h"
#include "ui_tform11.h"
#include "ui_tform13.h"

namespace {

QRadioButton* Button(Radio_Group* group, int item) {
    for (QRadioButton* b : group->findChildren<QRadioButton*>())
        if (b->text() == group->items().value(item))
            return b;
    return nullptr;
}

QList<int> Checked(Radio_Group* group) {
    QList<int> items;
    for (int i = 0; i < group->count(); ++i)
        if (QRadioButton* b = Button(group, i); b && b->isChecked())
            items << i;
    return items;
}

// What a screen reader does: the accessibility interface's action on the button.
void Accessible_Action(QRadioButton* button, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY2(actions->actionNames().contains(action), qPrintable(actions->actionNames().join(',')));
    actions->doAction(action);
}

// The operator's arrow key on the focused button.
void Arrow(QRadioButton* button, Qt::Key key) {
    QApplication::setActiveWindow(button->window());
    button->setFocus();
    QTest::keyClick(button, key);
}

}  // namespace

class Tst_Selectors : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    std::unique_ptr<Modal_Closer> closer;
    TForm1* f1() const { return fx->form1(); }
    TForm13* autos() const { return fx->program->Form13.get(); }

    Radio_Group* group(const QString& name) const {
        if (name == "brightness")
            return f1()->ui()->RadioGroup1;
        if (name == "backlight")
            return f1()->ui()->RadioGroup2;
        if (name == "brightness sub-mode")
            return autos()->ui()->TntRadioGroup2;
        if (name == "backlight sub-mode")
            return autos()->ui()->TntRadioGroup1;
        return fx->program->Form11->ui()->RadioGroup1;
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        closer = std::make_unique<Modal_Closer>();
        Start_For_Board_Tests(*fx, *closer);
        f1()->show();
    }
    void cleanup() {
        closer.reset();
        fx.reset();
    }

    // Each way of choosing, on every selector kind: the index follows, one item shows checked, and the
    // group reports the change once, as a click does.
    void everyWayChoosesOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("to");
        QTest::newRow("brightness, toggle") << "brightness" << 2 << "toggle" << 5;
        QTest::newRow("brightness, right") << "brightness" << 2 << "right" << 3;
        QTest::newRow("brightness, left") << "brightness" << 2 << "left" << 1;
        QTest::newRow("backlight, toggle") << "backlight" << 0 << "toggle" << 1;
        QTest::newRow("backlight, right") << "backlight" << 0 << "right" << 1;
        QTest::newRow("sub-mode, toggle") << "brightness sub-mode" << 0 << "toggle" << 1;
        QTest::newRow("sub-mode, right") << "backlight sub-mode" << 0 << "right" << 1;
        QTest::newRow("toggle on the chosen item") << "backlight" << 1 << "toggle" << 1;
    }
    void everyWayChoosesOnce() {
        QFETCH(QString, name);
        QFETCH(int, from);
        QFETCH(QString, way);
        QFETCH(int, to);
        Radio_Group* g = group(name);
        // A sub-mode selector is enabled when its main selector is on automatic.
        if (name == "brightness sub-mode")
            group("brightness")->setItemIndex(5);
        if (name == "backlight sub-mode")
            group("backlight")->setItemIndex(2);
        g->window()->show();
        g->setItemIndex(from);
        QCOMPARE(g->itemIndex(), from);
        QSignalSpy changes(g, &Radio_Group::clicked);
        if (way == "toggle")
            Accessible_Action(Button(g, to), QAccessibleActionInterface::toggleAction());
        else
            Arrow(Button(g, from), way == "right" ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(g->itemIndex(), to);
        QCOMPARE(Checked(g), QList<int>{to});
        QCOMPARE(changes.count(), from == to ? 0 : 1);
    }

    // The screen reader's toggle on "ავტო" after "50%" runs the brightness handler: the automatic
    // controls dialog opens with the brightness group by schedule; an arrow key back to "100%" runs it
    // again and hides the dialog.
    void brightnessHandlerRunsFromTheScreenReaderAndTheKeyboard() {
        Radio_Group* g = group("brightness");
        QTest::mouseClick(Button(g, 2), Qt::LeftButton);
        QVERIFY(!autos()->isVisible());
        Accessible_Action(Button(g, 5), QAccessibleActionInterface::toggleAction());
        QCOMPARE(Checked(g), QList<int>{5});
        QVERIFY(autos()->isVisible());
        QCOMPARE(autos()->ui()->TntRadioGroup2->itemIndex(), 1);
        QVERIFY(autos()->ui()->TntGroupBox1->isEnabled());

        Arrow(Button(g, 5), Qt::Key_Left);
        QCOMPARE(g->itemIndex(), 4);
        QCOMPARE(Checked(g), QList<int>{4});
        QVERIFY(!autos()->isVisible());
        QCOMPARE(autos()->ui()->TntRadioGroup2->itemIndex(), -1);
    }

    // In the test dialog each arrow step is a choice and uploads its pattern.
    void testPatternsStepByArrowKeys() {
        f1()->est1Click();
        Radio_Group* g = group("patterns");
        QTest::mouseClick(Button(g, 3), Qt::LeftButton);
        QCOMPARE(fx->ctx().notices.transport_boxes, 1);
        Arrow(Button(g, 3), Qt::Key_Down);
        QCOMPARE(g->itemIndex(), 4);
        QCOMPARE(f1()->Edit(1)->text(), QString("4.44"));
        QCOMPARE(fx->ctx().notices.transport_boxes, 2);
        Accessible_Action(Button(g, 11), QAccessibleActionInterface::toggleAction());
        QCOMPARE(f1()->Edit(1)->text(), QString("88.8"));
        QCOMPARE(fx->ctx().notices.transport_boxes, 3);
        QCOMPARE(Checked(g), QList<int>{11});
    }

    // Clearing the choice from the program leaves nothing checked; the next choice checks one item.
    void clearingLeavesNothingChecked() {
        Radio_Group* g = group("brightness");
        QTest::mouseClick(Button(g, 1), Qt::LeftButton);
        g->setItemIndex(-1);
        QCOMPARE(Checked(g), QList<int>());
        Accessible_Action(Button(g, 3), QAccessibleActionInterface::toggleAction());
        QCOMPARE(Checked(g), QList<int>{3});
        QCOMPARE(g->itemIndex(), 3);
    }
};

QTEST_MAIN(Tst_Selectors)
#include "tst_selectors.moc"
