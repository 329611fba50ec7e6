// The main window: its menu, status bar, timers, the one-shot start-up step and closing.
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "fixtures.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "session_fakes.h"
#include "ui/program_context.h"
#include "ui_tform1.h"
#include "ui_tform2.h"

class Tst_Main_Window : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;

  private slots:
    void init() { fx = std::make_unique<Program_Fixture>(true); }
    void cleanup() { fx.reset(); }

    void menuAsTheOperatorSeesIt() {
        QStringList seen;
        for (QAction* top : fx->form1()->menuBar()->actions()) {
            QString entry = top->text();
            if (QMenu* m = top->menu())
                for (QAction* a : m->actions())
                    if (!a->isSeparator() && a->isVisible())
                        entry += "|" + a->text();
            seen << entry;
        }
        QCOMPARE(seen, QStringList({"File|Show data File|Load  data File|Save data File|Exit",
                                    "Tools|Settings|Auto mode controls|Test", "About"}));
    }

    // Four panels; the last one ends inside the window's right edge, whole, where the window has less
    // room than the four widths.
    void statusBarPanels() {
        TForm1* form = fx->form1();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        fx->start();
        Panel_Status_Bar* bar = form->StatusBar1();
        QCOMPARE(bar->panelCount(), 4);
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        const int widths[] = {210, 67, 45};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(panels[i]->width(), widths[i]);
        const QRect last = panels[3]->geometry();
        QVERIFY2(last.width() > 10 && last.width() <= 55, qPrintable(QString::number(last.width())));
        // As much room after the last panel as before the first.
        QVERIFY2(bar->width() - 1 - last.right() == panels[0]->x(),
                 qPrintable(QString("%1 in %2").arg(last.right()).arg(bar->width())));
        QCOMPARE(bar->geometry().right(), form->width() - 1);
    }

    void windowsExistHiddenAndTimersRun() {
        QVERIFY(fx->ctx().Starting);
        QVERIFY(!fx->program->Form2->isVisible());
        QVERIFY(!fx->program->Form13->isVisible());
        QVERIFY(fx->form1()->Timer3.isActive());
        QVERIFY(fx->form1()->Timer5.isActive());
        QVERIFY(!fx->form1()->Timer2.isActive());
        QVERIFY(!fx->form1()->ui()->Btn_Send_->isEnabled());
        QVERIFY(fx->form1()->ui()->Btn_Read_->isEnabled());
    }

    void startupRunsOnceAndOpensTheSavedPort() {
        auto dev = fx->ports.Add("COM1");
        fx->start();
        Spin_Events(300);
        QCOMPARE(fx->form1()->Startup_Runs, 1);
        QVERIFY(!fx->form1()->Timer3.isActive());
        QVERIFY(!fx->ctx().Starting);
        QCOMPARE(dev->opens, 1);
        QVERIFY(fx->program->session->Port_Handle().Is_Valid());
        for (int row = 1; row <= 10; ++row)
            QCOMPARE(fx->ctx().Board_Value(row), fx->form1()->Edit(row)->text());
    }

    void missingSavedPortColoursTheBoxRed() {
        fx->start();
        QVERIFY(fx->program->session->Port_Handle().Is_Invalid());
        QVERIFY(fx->program->Form2->ui()->ComboBox1->property("failed").toBool());
    }

    void testDialogGoesUnderTheMainWindow() {
        fx->start();
        fx->form1()->show();
        fx->form1()->est1Click();
        const QRect main = fx->form1()->frameGeometry();
        const QRect test = fx->program->Form11->frameGeometry();
        QCOMPARE(test.left(), main.left());
        QCOMPARE(test.top(), main.top() + main.height());
        QCOMPARE(test.width(), main.width());
        QVERIFY(fx->program->Form11->isVisible());
        QVERIFY(!fx->program->Form11->isModal());
    }

    void closingSavesAllSectionsThenSetsTheFlag() {
        fx->start();
        QVERIFY(!QFile::exists(fx->path("Vevuvored_edizu.ini")));  // nothing written by the start-up
        fx->form1()->show();
        fx->form1()->close();
        QVERIFY(fx->ctx().Closing);
        QFile ini(fx->path("Vevuvored_edizu.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("[Settings]") && text.contains("[Tablo]") && text.contains("[Controller]"));
        QVERIFY(text.indexOf("[Tablo]") < text.indexOf("[Controller]"));
    }

    // A settings file that cannot be written at closing: the error box shows, modal, and the
    // program ends only once the operator has closed it; the file stays as it was.
    void failedSaveAtClosingIsShownBeforeTheEnd() {
        const QString folder = fx->path("ro");
        Scratch_Mount mount(folder);
        if (!mount.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        fx->ctx().Program_Dir = folder + '/';
        const QByteArray old = "[Tablo]\r\nProducts=4\r\n";
        Write_All(folder + "/Vevuvored_edizu.ini", old);
        Write_All(folder + "/Tablo_data.tbl", QByteArray("0.000\r\n").repeated(10));
        fx->start();
        QVERIFY(mount.makeReadOnly());
        QApplication::setQuitOnLastWindowClosed(false);
        TForm1* form = fx->form1();
        form->show();
        QVERIFY(!form->close());  // the close waits for the box
        QVERIFY(form->isVisible());
        QCOMPARE(fx->ctx().notices.errors,
                 QStringList{"Unable to write to " + folder + "/Vevuvored_edizu.ini"});
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box->text().contains("Vevuvored_edizu.ini"));
        Spin_Events(50);
        QVERIFY(form->isVisible());  // still there while the box shows
        box->accept();
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(fx->ctx().notices.errors.size(), 1);  // not tried again
        QCOMPARE(Read_All(folder + "/Vevuvored_edizu.ini"), old);
    }

    // A close while an upload waits for its read-back, after the upload's own settings save has failed
    // and been shown: the close's save fails with the same text, and that failure is shown all the
    // same (the operation's box said nothing about the close); the program ends once it is closed.
    void failedSaveAtClosingIsShownDuringAnUpload() {
        const QString folder = fx->path("ro");
        Scratch_Mount mount(folder);
        if (!mount.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        fx->ctx().Program_Dir = folder + '/';
        const QByteArray old = "[Settings]\r\nSend_If_Changed=1\r\n";
        Write_All(folder + "/Vevuvored_edizu.ini", old);
        Write_All(folder + "/Tablo_data.tbl", QByteArray("0.000\r\n").repeated(10));
        Scripted_Board board;
        board.answers["READ"] = {Scripted_Board::kHold};
        board.Attach(fx->ports, "COM3");
        fx->start();
        fx->ctx().settings.attempts = 1;
        fx->ctx().settings.timeout_ms = 20000;
        QVERIFY(mount.makeReadOnly());
        QApplication::setQuitOnLastWindowClosed(false);
        TForm1* form = fx->form1();
        form->show();
        const QString error = "Unable to write to " + folder + "/Vevuvored_edizu.ini";

        form->Upload_Values();                        // Write
        QTRY_COMPARE(board.writes.value("READ"), 1);  // the read-back waits for the board
        QTRY_COMPARE(fx->ctx().notices.errors, QStringList{error});
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->accept();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(fx->program->session->Busy());

        QVERIFY(!form->close());  // the close waits for its own box
        QCOMPARE(fx->ctx().notices.errors, QStringList(2, error));
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QCOMPARE(box->text(), error);
        Spin_Events(50);
        QVERIFY(form->isVisible());
        box->accept();
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(fx->ctx().notices.errors.size(), 2);
        QCOMPARE(Read_All(folder + "/Vevuvored_edizu.ini"), old);
    }
};

QTEST_MAIN(Tst_Main_Window)
#include "tst_main_window.moc"
