// The captions the window system gets: every window's title is exactly its caption, with nothing
// appended. The windows are shown under the X11 platform on an X server of their own (xvfb-run), and
// each title is read back from the server (_NET_WM_NAME, through xdotool).
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

#include "fixtures.h"
#include "ui/about.h"
#include "ui/program_context.h"

namespace {

const char kChildFlag[] = "--show-windows";

// In the child: shows every window of the program and prints "object name<TAB>title on the server",
// one line per window.
int Show_Windows_And_Report() {
    Program_Fixture fx(true);
    fx.start();
    Program& p = *fx.program;
    p.Form1->show();
    p.Form1->est1Click();
    p.Form2->show();
    p.Form13->show();
    // The error dialogs are modal where the program uses them; their title does not depend on that.
    p.Form8->show();
    p.Form9->show();
    p.Form10->show();
    TAboutBox about(p.Form1.get());
    about.show();
    Spin_Events(500);
    const QList<QWidget*> windows = {p.Form1.get(),  p.Form2.get(),  p.Form8.get(),  p.Form9.get(),
                                     p.Form10.get(), p.Form11.get(), p.Form13.get(), &about};
    for (QWidget* w : windows) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("getwindowname"), QString::number(w->winId())});
        xdotool.waitForFinished(5000);
        const QString name = QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
        std::printf("%s\t%s\n", qPrintable(w->objectName()), name.toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

class Tst_Window_Captions : public QObject {
    Q_OBJECT

    QMap<QString, QString> seen;  // object name -> title on the X server
    QString skipReason;

  private slots:
    void initTestCase() {
        for (const char* tool : {"xvfb-run", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                skipReason += QString("%1 is not installed (scripts/setup.sh installs it); ").arg(tool);
        if (!skipReason.isEmpty())
            return;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start("xvfb-run", {"-a", "-s", "-screen 0 1280x800x24", QCoreApplication::applicationFilePath(),
                                 kChildFlag});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                seen.insert(line.left(tab), line.mid(tab + 1));
        }
        QVERIFY2(!seen.isEmpty(), qPrintable("no windows reported: " + child.readAllStandardError()));
    }

    void titleOnTheServerIsTheCaption_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("main window") << "TForm1"
                                     << "\"TERVO\" LTD. Halvik v1.11";
        QTest::newRow("settings") << "TForm2"
                                  << "Settings";
        QTest::newRow("connection error") << "TForm8"
                                          << "Error";
        QTest::newRow("sending error") << "TForm9"
                                       << "Error";
        QTest::newRow("reading error") << "TForm10"
                                       << "Error";
        QTest::newRow("test") << "TForm11"
                              << "Test";
        QTest::newRow("automatic controls") << "TForm13"
                                            << "Auto Controls";
        QTest::newRow("about") << "TAboutBox"
                               << "About";
    }
    void titleOnTheServerIsTheCaption() {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QVERIFY2(seen.contains(window), qPrintable(window + " was not reported"));
        QCOMPARE(seen.value(window), caption);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0) {
        QApplication application(argc, argv);
        return Show_Windows_And_Report();
    }
    QApplication application(argc, argv);
    Tst_Window_Captions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_captions.moc"
