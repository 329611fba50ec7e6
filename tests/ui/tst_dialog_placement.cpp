// The settings and the automatic controls dialogs stack to the right of the main window, wherever the
// main window stands, and stay whole on its screen. The windows stand on a screen of 1280 x 800 with
// window frames, as on a desktop.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures.h"
#include "ui/auto_controls.h"
#include "ui/program_context.h"
#include "ui_tform2.h"

class Tst_Dialog_Placement : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    TForm1* main() const { return fx->form1(); }
    TForm2* settings() const { return fx->program->Form2.get(); }
    TForm13* autos() const { return fx->program->Form13.get(); }
    QRect screen() const { return main()->screen()->availableGeometry(); }

  private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800)); }
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        QDir::setCurrent(fx->dir());
        fx->start();
    }
    void cleanup() {
        fx.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // Shown second, a dialog goes below the other; the one below follows the protocol panel as it
    // unfolds, and moves up to the main window's top when the one above is hidden.
    void stackingBesideTheMainWindow() {
        main()->move(200, 40);
        main()->show();
        const QRect outer = main()->frameGeometry();
        QCOMPARE(outer.topLeft(), QPoint(200, 40));
        const int left = 200 + outer.width() + 20;

        autos()->show();
        QCOMPARE(autos()->pos(), QPoint(left, 40));
        settings()->show();
        QCOMPARE(settings()->pos(), QPoint(left, autos()->frameGeometry().bottom() + 1));
        settings()->hide();
        autos()->hide();

        settings()->show();
        QCOMPARE(settings()->pos(), QPoint(left, 40));
        autos()->show();
        QCOMPARE(autos()->pos(), QPoint(left, settings()->frameGeometry().bottom() + 1));
        // Below the grown settings dialog, as far as the screen has room for the whole dialog.
        settings()->ui()->TntCheckBox1->setChecked(true);
        const QRect below = autos()->frameGeometry();
        QCOMPARE(below.top(),
                 qMin(settings()->frameGeometry().bottom() + 1, screen().bottom() + 1 - below.height()));
        QVERIFY(screen().contains(below));
        settings()->hide();
        QCOMPARE(autos()->pos(), QPoint(left, 40));
    }

    // Where the screen has no room right of the main window, the dialog moves left just as far as it
    // takes to show whole.
    void keptWholeOnTheScreen_data() {
        QTest::addColumn<int>("mainLeft");
        QTest::newRow("near the right edge") << 700;
        QTest::newRow("at the right edge") << 1280 - 300;
    }
    void keptWholeOnTheScreen() {
        QFETCH(int, mainLeft);
        main()->move(mainLeft, 40);
        main()->show();
        for (QWidget* dialog : {static_cast<QWidget*>(settings()), static_cast<QWidget*>(autos())}) {
            dialog->show();
            const QRect frame = dialog->frameGeometry();
            QCOMPARE(frame.right(), screen().right());
            QVERIFY(screen().contains(frame.topLeft()));
            dialog->hide();
        }
    }

    // Stacked below the automatic controls dialog, the settings dialog with its protocol panel unfolded
    // is taller than the room left below: it moves up just as far as it takes to show its bottom edge,
    // with "Close" and its status bar. Opened with the panel unfolded, it stands whole at once.
    void keptWholeTopAndBottom() {
        main()->move(20, 20);
        main()->show();
        autos()->show();
        settings()->show();
        settings()->ui()->TntCheckBox1->setChecked(true);
        QRect frame = settings()->frameGeometry();
        QCOMPARE(frame.bottom(), screen().bottom());
        QVERIFY(screen().contains(frame));
        QVERIFY(screen().contains(autos()->frameGeometry()));

        settings()->hide();
        settings()->show();
        frame = settings()->frameGeometry();
        QCOMPARE(frame.bottom(), screen().bottom());
        QVERIFY(screen().contains(frame));
    }

    // "Backlight control" grows the automatic controls dialog by its backlight group while it shows: it
    // stays whole on the screen, moving up as far as its new bottom needs, and the settings dialog,
    // when it stands below, moves down along with it, as far as the screen has room for it.
    void grownByTheBacklightGroupStaysWhole() {
        QCheckBox* backlight = settings()->ui()->CheckBox9;
        backlight->setChecked(false);
        main()->move(20, 200);
        main()->show();
        settings()->show();
        settings()->ui()->TntCheckBox1->setChecked(true);
        autos()->show();
        QRect frame = autos()->frameGeometry();
        QCOMPARE(frame.bottom(), screen().bottom());
        backlight->setChecked(true);
        frame = autos()->frameGeometry();
        QVERIFY2(screen().contains(frame), qPrintable(QString("%1 %2").arg(frame.top()).arg(frame.bottom())));
        QCOMPARE(frame.bottom(), screen().bottom());
        autos()->hide();
        settings()->hide();
        settings()->ui()->TntCheckBox1->setChecked(false);

        // Shown first, it stands at the main window's top, the settings dialog below it.
        backlight->setChecked(false);
        autos()->show();
        settings()->show();
        const int shorter = autos()->frameGeometry().height();
        backlight->setChecked(true);
        frame = autos()->frameGeometry();
        QVERIFY(frame.height() > shorter);
        QCOMPARE(frame.top(), main()->frameGeometry().top());
        const QRect below = settings()->frameGeometry();
        QCOMPARE(below.top(), qMin(frame.bottom() + 1, screen().bottom() + 1 - below.height()));
        QVERIFY(screen().contains(below));
    }
};

int main(int argc, char** argv) {
    // A desktop-sized screen with window frames for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"windowFrameMargins": true, "screens": [{"name": "Desktop", "x": 0, "y": 0,
                   "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Named relative to the current folder: the platform's options are separated by colons, and a
    // Windows path holds one after its drive letter.
    QDir::setCurrent(dir.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
    QApplication application(argc, argv);
    Tst_Dialog_Placement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_placement.moc"
