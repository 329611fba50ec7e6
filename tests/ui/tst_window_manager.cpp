// The dialogs under a real window manager, on a screen of 1024 x 768: each stands where it belongs from
// its first showing, although a window manager tells a window's frame only once the window is on the
// screen, and each stays whole on the screen, its title bar and its bottom edge included.
//
// The test runs itself again under Xvfb with the openbox window manager (both from Debian, installed by
// scripts/setup.sh); where either is missing it skips.
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ui/auto_controls.h"
#include "ui/program_context.h"
#include "ui/test_dialog.h"
#include "ui_tform2.h"

namespace {

constexpr char kUnderWm[] = "MORVANE_UNDER_WM";
QString g_skip_reason;  // set when the tools to run under a window manager are missing here
QString g_wm_failure;   // set when the window manager did not start

// Whether the window manager has framed the window: its frame is then known to Qt.
bool Framed(const QWidget* w) {
    return w->isVisible() && w->frameGeometry() != w->geometry();
}

QString Rect_Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// Shows a dialog through the main window's menu handler and waits until it is framed, or fails saying why.
#define QVERIFY_SHOWN(dialog, handler)                                              \
    do {                                                                            \
        const QString failure = Show_Framed(dialog, [this] { main()->handler(); }); \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                           \
    } while (false)

class Tst_Window_Manager : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    TForm1* main() const { return fx->form1(); }
    TForm2* settings() const { return fx->program->Form2.get(); }
    TForm11* test() const { return fx->program->Form11.get(); }
    TForm13* autos() const { return fx->program->Form13.get(); }
    QRect room() const { return main()->screen()->availableGeometry(); }

    // The program as it starts: the main window shown, framed by the window manager, at its place.
    bool Start() {
        fx = std::make_unique<Program_Fixture>(true);
        QDir::setCurrent(fx->dir());
        main()->show();
        if (!QTest::qWaitForWindowExposed(main(), 10000))
            return false;
        fx->start();
        QDeadlineTimer deadline(10000);
        while (!Framed(main()) && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);  // the start-up step's move and resize settle
        return Framed(main());
    }

    // Shows a dialog through the program's own handler and waits until the window manager has framed it
    // (or, where Qt does not hear of the frame, a while); says what did not happen, or nothing.
    static QString Show_Framed(QWidget* dialog, const std::function<void()>& show) {
        show();
        if (!QTest::qWaitForWindowExposed(dialog, 10000))
            return dialog->windowTitle() + " was not exposed";
        QDeadlineTimer deadline(3000);
        while (!Framed(dialog) && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);  // the window manager's last configure reaches Qt
        return QString();
    }

    // A window's frame on the screen. Qt can miss the window manager's word on a window's frame; the
    // window itself then stands where Qt says, and its frame is drawn as the main window's is.
    QRect Frame_Of(const QWidget* w) const {
        if (Framed(w))
            return w->frameGeometry();
        const QRect outer = main()->frameGeometry(), inner = main()->geometry();
        return w->geometry().adjusted(outer.left() - inner.left(), outer.top() - inner.top(),
                                      outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }

  private slots:
    void init() {
        if (!g_skip_reason.isEmpty())
            QSKIP(qPrintable(g_skip_reason));
        if (!g_wm_failure.isEmpty())
            QFAIL(qPrintable(g_wm_failure));
        QVERIFY(Start());
    }
    void cleanup() {
        fx.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The automatic controls dialog stands beside the main window's top and the test dialog directly
    // below the main window, clear of its status bar, on the first showing as on the second. (Four rows
    // leave the room for the test dialog below the main window.)
    void firstShowingsStandWhereTheyBelong() {
        settings()->ui()->SpinEdit10->setValue(4);
        QTest::qWait(300);
        for (int showing = 1; showing <= 2; ++showing) {
            const QRect outer = main()->frameGeometry();
            QVERIFY_SHOWN(autos(), AutoControls1Click);
            const QRect autos_frame = Frame_Of(autos());
            QVERIFY2(autos_frame.topLeft() == QPoint(outer.right() + 1 + 20, outer.top()),
                     qPrintable(QString("showing %1: main %2, automatic controls %3")
                                    .arg(showing)
                                    .arg(Rect_Text(outer), Rect_Text(autos_frame))));

            QVERIFY_SHOWN(test(), est1Click);
            const QRect test_frame = Frame_Of(test());
            QVERIFY2(test_frame.topLeft() == QPoint(outer.left(), outer.bottom() + 1) &&
                         test_frame.width() == outer.width(),
                     qPrintable(QString("showing %1: main %2, test %3")
                                    .arg(showing)
                                    .arg(Rect_Text(outer), Rect_Text(test_frame))));
            autos()->hide();
            test()->hide();
            QTest::qWait(200);
        }
    }

    // With ten rows the main window leaves too little room below it: the test dialog moves up just as far
    // as it takes to show whole.
    void testDialogStaysWholeOnTheScreen() {
        QVERIFY_SHOWN(test(), est1Click);
        const QRect frame = Frame_Of(test());
        QVERIFY2(room().contains(frame),
                 qPrintable(QString("test %1 on %2").arg(Rect_Text(frame), Rect_Text(room()))));
        QCOMPARE(frame.bottom(), room().bottom());
    }

    // The status bar's last panel ends inside the framed main window, whole.
    void lastStatusPanelInsideTheWindow() {
        Panel_Status_Bar* bar = main()->StatusBar1();
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        QCOMPARE(panels.size(), 4);
        const QRect last = panels[3]->geometry();
        QVERIFY2(
            bar->width() - 1 - last.right() == panels[0]->x() && bar->geometry().right() < main()->width(),
            qPrintable(QString("last panel %1 in a bar %2 of a window %3 wide")
                           .arg(Rect_Text(last), Rect_Text(bar->geometry()))
                           .arg(main()->width())));
    }

    // Below the automatic controls dialog, the settings dialog with its protocol panel unfolded is taller
    // than the room left on a 768-pixel screen: it moves up until its bottom edge, with "Close" and its
    // status bar, is on the screen.
    void settingsDialogStaysWholeOnTheScreen() {
        QVERIFY_SHOWN(autos(), AutoControls1Click);
        QVERIFY_SHOWN(settings(), Settings3Click);
        settings()->ui()->TntCheckBox1->setChecked(true);
        QTest::qWait(500);
        const QRect frame = Frame_Of(settings());
        QVERIFY2(room().contains(frame),
                 qPrintable(QString("settings %1 on %2").arg(Rect_Text(frame), Rect_Text(room()))));
        QVERIFY(frame.height() > 225);  // the panel is open
        // Its second showing with the panel open stands whole as well.
        settings()->hide();
        QTest::qWait(200);
        QVERIFY_SHOWN(settings(), Settings3Click);
        QVERIFY(room().contains(Frame_Of(settings())));
        QVERIFY(room().contains(Frame_Of(autos())));
    }
};

namespace {

// Runs this program again under Xvfb (a screen of 1024 x 768) with the marker set; returns only when
// that cannot start.
void Run_Again_Under_Xvfb(int argc, char** argv) {
    const QString xvfb_run = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb_run.isEmpty() || openbox.isEmpty()) {
        g_skip_reason = QStringLiteral("needs xvfb-run and openbox (scripts/setup.sh installs them)");
        return;
    }
    std::vector<std::string> args = {xvfb_run.toStdString(),  "-a",  "-s",
                                     "-screen 0 1024x768x24", "env", std::string(kUnderWm) + "=1",
                                     "QT_QPA_PLATFORM=xcb"};
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::vector<char*> exec_args;
    for (std::string& a : args)
        exec_args.push_back(a.data());
    exec_args.push_back(nullptr);
    execv(exec_args[0], exec_args.data());
    g_wm_failure = QStringLiteral("xvfb-run could not be started");
}

}  // namespace

int main(int argc, char** argv) {
    const bool under_wm = qEnvironmentVariableIsSet(kUnderWm);
    if (!under_wm)
        Run_Again_Under_Xvfb(argc, argv);
    if (!under_wm)  // it could not: the tests skip, on the offscreen platform
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The window manager, started on the X server and waited for until it has taken over the screen.
    QProcess wm;
    if (under_wm) {
        const QString ready = QDir::temp().filePath(QStringLiteral("morvane-wm-%1").arg(getpid()));
        QFile::remove(ready);
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        QDeadlineTimer deadline(15000);
        while (!QFile::exists(ready) && !deadline.hasExpired() && wm.state() != QProcess::NotRunning)
            QTest::qWait(50);
        if (!QFile::remove(ready))
            g_wm_failure = QStringLiteral("openbox did not start");
    }
    Tst_Window_Manager test;
    const int result = QTest::qExec(&test, argc, argv);
    if (wm.state() != QProcess::NotRunning) {
        wm.terminate();
        wm.waitForFinished(5000);
    }
    return result;
}

#include "tst_window_manager.moc"
