// The data file: loading it into the rows, saving the rows, the upload on a changed content, and
// opening it in the text editor.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include "fixtures.h"
#include "session/board_session.h"
#include "session_fakes.h"
#include "ui/error_dialogs.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui_tform2.h"

namespace {

const QString kData = QStringLiteral("Tablo_data.tbl");

QStringList Row_Texts(TForm1* form) {
    QStringList texts;
    for (int row = 1; row <= 10; ++row)
        texts << form->Edit(row)->text();
    return texts;
}

QStringList Board_Values(Program_Context& a) {
    QStringList values;
    for (int row = 1; row <= 10; ++row)
        values << a.Board_Value(row);
    return values;
}

// The error boxes that show, modal or not.
QList<QMessageBox*> Error_Boxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

QByteArray File_Of(const QStringList& values) {
    return (values.join("\r\n") + "\r\n").toLatin1();
}

}  // namespace

class Tst_Data_File : public QObject {
    Q_OBJECT

    Scripted_Board board;  // outlives the fixture's ports
    std::unique_ptr<Program_Fixture> fx;
    std::shared_ptr<Memory_Device> device;
    int uploads = 0;
    QString data() const { return fx->path(kData); }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        board.answers.clear();
        device = board.Attach(fx->ports, "COM3");
        uploads = 0;
        connect(fx->program->session.get(), &Board_Session::operationEnded, this,
                [this](Operation op, Outcome) { uploads += op == Operation::Upload; });
    }
    void cleanup() {
        fx.reset();
        device.reset();
    }

    void loadsTenFittedRows_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows");
        const QStringList zeros(10, "000");
        QTest::newRow("three lines") << QByteArray("1.5\r\n2\r\n3.25\r\n")
                                     << QStringList{"1.50", "200", "3.25"} + zeros.mid(3);
        QTest::newRow("twelve lines")
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n")
            << QStringList{"100", "200", "300", "400", "500", "600", "700", "800", "900", "100"};
        QTest::newRow("empty lines, letters, binary, other line ends")
            << QByteArrayLiteral("\r\nabc\n7\xff.5\r\r\n-1,25\n1.2.3\n12345")
            << QStringList{"000", "000", "7.50", "000", "1.25", "1.23", "123"} + zeros.mid(7);
        QTest::newRow("empty file") << QByteArray() << zeros;
        // A till in a decimal-comma locale writes "2,65": a lone comma in a line without a point is
        // the point; the byte-order mark of a UTF-8 file is no part of the first line.
        QTest::newRow("decimal commas, byte-order mark")
            << QByteArray(
                   "\xEF\xBB\xBF"
                   "2,65\r\n3,1\r\n,5\r\n1,2,3\r\n")
            << QStringList{"2.65", "3.10", "500", "123"} + zeros.mid(4);
    }
    void loadsTenFittedRows() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);
        fx->start();
        Write_All(data(), content);
        fx->form1()->Load1Click();
        QCOMPARE(Board_Values(fx->ctx()), rows);
        QCOMPARE(Row_Texts(fx->form1()), rows);
        QCOMPARE(fx->ctx().Data_Text, rows.join(QString()));
        QCOMPARE(fx->form1()->Status(0), "Loaded");
        // The rows that changed were saved: the file now holds exactly the ten rows.
        QCOMPARE(Read_All(data()), File_Of(rows));
    }

    // A file saved as UTF-16 (a NUL after every character) is not loaded: the error says why, the
    // rows and the file stay as they were, and nothing is sent.
    void utf16FileIsNotLoaded() {
        Write_All(fx->path("Vevuvored_edizu.ini"), "[Settings]\r\nSend_If_Changed=1\r\n");
        Write_All(data(), "1.11\r\n2.22\r\n");
        fx->start();
        TForm1* form = fx->form1();
        const QStringList before = Row_Texts(form);
        QCOMPARE(before.mid(0, 2), (QStringList{"1.11", "2.22"}));
        const QByteArray utf16 = QByteArrayLiteral(
            "\xFF\xFE"
            "2\0.\0"
            "6\0"
            "5\0\r\0\n\0"
            "2\0.\0"
            "7\0"
            "0\0\r\0\n\0");
        Write_All(data(), utf16);
        Modal_Closer closer;
        Run_Handler(fx->ctx().notices, [form] { form->Load1Click(); });
        fx->wait_idle();
        QCOMPARE(fx->ctx().notices.errors, QStringList{"Unable to read " + QDir::toNativeSeparators(data()) +
                                                       ": it holds NUL bytes (is it saved as UTF-16?)"});
        QCOMPARE(Row_Texts(form), before);
        QCOMPARE(Board_Values(fx->ctx()), before);
        QCOMPARE(Read_All(data()), utf16);
        QCOMPARE(uploads, 0);
        QVERIFY(device->lines.isEmpty());
    }

    // The same file found at start-up: the error is shown once, the rows keep what they showed, the
    // file keeps its bytes and nothing is sent.
    void utf16FileAtStartupIsNotLoaded() {
        Write_All(fx->path("Vevuvored_edizu.ini"), "[Settings]\r\nSend_If_Changed=1\r\n");
        const QByteArray utf16 = QByteArrayLiteral(
            "\xFF\xFE"
            "2\0.\0"
            "6\0"
            "5\0\r\0\n\0");
        Write_All(data(), utf16);
        TForm1* form = fx->form1();
        const QStringList before = Row_Texts(form);
        fx->start();
        QTRY_COMPARE(Error_Boxes().size(), 1);
        Spin_Events(200);
        fx->wait_idle();
        QCOMPARE(fx->ctx().notices.errors, QStringList{"Unable to read " + QDir::toNativeSeparators(data()) +
                                                       ": it holds NUL bytes (is it saved as UTF-16?)"});
        QCOMPARE(Error_Boxes().size(), 1);
        QCOMPARE(Row_Texts(form), before);
        QCOMPARE(Board_Values(fx->ctx()), before);
        QCOMPARE(Read_All(data()), utf16);
        QCOMPARE(uploads, 0);
        QVERIFY(device->lines.isEmpty());
    }

    // With "Send_If_Changed" on, Read is pressed, and while "READ=" waits the data file is loaded with
    // new prices: the load wins. The board's older values go neither into the rows nor into the file,
    // and the upload that the load asked for sends the loaded prices.
    void loadDuringAReadWins() {
        Write_All(fx->path("Vevuvored_edizu.ini"), "[Settings]\r\nSend_If_Changed=1\r\n");
        fx->start();
        TForm1* form = fx->form1();
        fx->ctx().settings.attempts = 1;
        fx->ctx().settings.timeout_ms = 5000;
        board.answers["READ"] = {Scripted_Board::kHold, Scripted_Board::kAsBoard};
        form->Btn_Read_Click();
        QTRY_COMPARE(board.writes.value("READ"), 1);

        Write_All(data(), "2.99\r\n3.01\r\n");
        form->Load1Click();
        QVERIFY(fx->program->session->Upload_Waiting());
        device->Deliver(board.held);  // the board's answer: rows 1.00 to 10.00
        fx->wait_idle();

        QCOMPARE(uploads, 1);
        QCOMPARE(form->Status(0), QString("Sent OK"));
        QCOMPARE(Row_Texts(form).mid(0, 3), (QStringList{"2.99", "3.01", "000"}));
        QCOMPARE(Read_All(data()).left(17), QByteArray("2.99\r\n3.01\r\n000\r\n"));
        QVERIFY(device->lines.last().startsWith("READ="));
        QList<QByteArray> sends;
        for (const QByteArray& line : device->lines)
            if (line.startsWith("SEND="))
                sends << line;
        QCOMPARE(sends.size(), 1);
        QVERIFY2(sends[0].startsWith("SEND=2.9900,3.0100,00000,"), sends[0].constData());
        // The board's controller settings were taken all the same.
        QCOMPARE(fx->ctx().settings.controller.morning_time, QString("10:05:00"));
    }

    void savedFileReadsBackExactly() {
        fx->start();
        const QStringList values = {"1.23", "45.6", "789", "0.00", "9.99",
                                    "100",  "12.3", "000", "5.55", "7.77"};
        for (int row = 1; row <= 10; ++row)
            fx->form1()->Edit(row)->setText(values[row - 1]);
        fx->form1()->Save1Click();
        QCOMPARE(fx->form1()->Status(0), "Saved");
        QCOMPARE(Read_All(data()), File_Of(values));
        for (int row = 1; row <= 10; ++row)
            fx->form1()->Edit(row)->setText("1");
        Write_All(data(), File_Of(values));
        fx->form1()->Load1Click();
        QCOMPARE(Row_Texts(fx->form1()), values);
        QCOMPARE(Board_Values(fx->ctx()), values);
    }

    // With "Send_If_Changed" on, a load uploads when the content differs from the load before;
    // the first load after start-up always does; the start-up load itself never does; and an
    // upload asked for while an upload error dialog is open waits until the dialog has closed.
    void uploadsOnlyWhenTheContentChanged() {
        Write_All(fx->path("Vevuvored_edizu.ini"), "[Settings]\r\nSend_If_Changed=1\r\n");
        fx->start();
        QVERIFY(fx->ctx().settings.send_if_changed);
        QCOMPARE(uploads, 0);  // the load inside the settings load
        TForm1* form = fx->form1();
        auto load = [&] {
            form->Load1Click();
            fx->wait_idle();
        };
        load();
        QCOMPARE(uploads, 1);  // same content as at start-up, but the first load after it
        QCOMPARE(form->Status(0), QString("Sent OK"));
        load();
        QCOMPARE(uploads, 1);
        Write_All(data(), "2.22\r\n");
        load();
        QCOMPARE(uploads, 2);

        fx->program->Form9->Show_Modal_Unless_Visible();
        Write_All(data(), "3.33\r\n");
        form->Load1Click();
        Spin_Events(100);
        QCOMPARE(uploads, 2);  // waits for the dialog
        QVERIFY(fx->program->session->Upload_Waiting());
        QVERIFY(!fx->program->session->Busy());
        form->Load1Click();
        Spin_Events(100);
        QCOMPARE(uploads, 2);  // the same content asks for nothing more
        fx->program->Form9->Button1Click();
        fx->wait_idle();
        QCOMPARE(uploads, 3);  // 3.33 went once the dialog closed
        QCOMPARE(fx->form1()->Edit(1)->text(), QString("3.33"));
        QCOMPARE(form->Status(0), QString("Sent OK"));

        fx->ctx().settings.send_if_changed = false;
        Write_All(data(), "4.44\r\n");
        load();
        QCOMPARE(uploads, 3);
    }

    void missingFileAsksTheSettingsDialog() {
        fx->start();
        QVERIFY(QFile::remove(data()));
        TForm1* form = fx->form1();
        form->Set_Status(0, "before");
        const QStringList before = Row_Texts(form);
        {
            Modal_Closer closer;
            form->Load1Click();
            // Showing the dialog wrote the default file; without it again, Show asks the same way.
            QCOMPARE(Read_All(data()), QByteArray("0.000\r\n").repeated(10));
            QVERIFY(QFile::remove(data()));
            form->Show1Click();
            QCOMPARE(closer.seen.filter(QStringLiteral("Settings:")).size(), 2);
        }
        QCOMPARE(Row_Texts(form), before);
        QCOMPARE(form->Status(0), "before");

        // Already open from the menu: it is brought to the front, not opened a second time.
        fx->program->Form2->show();
        QVERIFY(QFile::remove(data()));  // the showing wrote it
        Modal_Closer closer;
        form->Load1Click();
        QVERIFY(closer.seen.isEmpty());
        QVERIFY(fx->program->Form2->isVisible());
    }

    // The editor gets the path as one argument, spaces and all, with no shell between.
    void showOpensTheEditorOnTheFile() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the stand-in editor is a shell script");
#endif
        const QString bin = fx->path("bin");
        QDir().mkpath(bin);
        const QString record = fx->path("editor args.txt");
        Write_All(bin + "/xdg-open",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$EDITOR_RECORD\"\n");
        QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray old_path = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + old_path);
        qputenv("EDITOR_RECORD", record.toLocal8Bit());

        const QString folder = fx->path("with space; $(touch x)");
        QDir().mkpath(folder);
        fx->ctx().Program_Dir = folder + '/';
        Write_All(folder + '/' + kData, "1\r\n");
        fx->form1()->Show1Click();
        QTRY_VERIFY_WITH_TIMEOUT(Read_All(record).endsWith('\n'), 5000);
        qputenv("PATH", old_path);
        QCOMPARE(Read_All(record), (folder + '/' + kData + '\n').toLocal8Bit());
        QVERIFY(!QFile::exists(fx->path("x")));
    }

    // A data file on a read-only medium: the start-up tells it once, not once per row; then each edit
    // of a row tells it once, in a box beside the typing that takes none of the keys.
    void typingGoesOnWhenTheFileCannotBeWritten() {
        const QString folder = fx->path("ro");
        Scratch_Mount mount(folder);
        if (!mount.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        fx->ctx().Program_Dir = folder + '/';
        const QByteArray old = File_Of(QStringList(10, "1.11"));
        Write_All(folder + '/' + kData, old);
        QVERIFY(mount.makeReadOnly());
        fx->start();  // every row is fitted from "1.0000" to "1.11", and none can be saved
        const QString error = "Unable to write to " + folder + '/' + kData;
        QCOMPARE(fx->ctx().notices.errors, QStringList{error});
        QTRY_COMPARE(Error_Boxes().size(), 1);
        Error_Boxes().first()->accept();

        TForm1* form = fx->form1();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QLineEdit* edit = form->Edit(2);
        edit->setFocus();
        edit->selectAll();
        for (char key : QByteArray("265")) {
            // As the window system delivers keys: to the window that has the focus.
            QTest::keyClick(QGuiApplication::focusWindow(), key);
            Spin_Events(40);
        }
        QCOMPARE(edit->text(), QString("265"));
        QCOMPARE(fx->ctx().notices.errors, QStringList(2, error));
        QCOMPARE(Error_Boxes().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());

        form->Edit(3)->setFocus();  // the next row's edit: told again, once
        form->Edit(3)->selectAll();
        for (char key : QByteArray("3.5")) {
            QTest::keyClick(QGuiApplication::focusWindow(), key);
            Spin_Events(40);
        }
        QCOMPARE(form->Edit(3)->text(), QString("3.50"));
        QCOMPARE(fx->ctx().notices.errors, QStringList(3, error));
        QCOMPARE(Error_Boxes().size(), 1);  // told in the box that shows already, not in a second one
        QCOMPARE(Error_Boxes().first()->text(), error);
        QCOMPARE(Read_All(folder + '/' + kData), old);

        // The close cannot save the settings either: once its own box is closed the program ends,
        // without waiting for the row's box, which goes with it.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(!form->close());
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QCOMPARE(box->text(), "Unable to write to " + folder + "/Vevuvored_edizu.ini");
        QCOMPARE(Error_Boxes().size(), 2);
        box->accept();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(Error_Boxes().isEmpty());
    }

    // A first start in a read-only folder: the settings dialog is shown modally to make the data
    // file, which cannot be written; the error box goes above the dialog, where it can be reached.
    void firstStartInAReadOnlyFolderShowsTheErrorAboveTheSettings() {
        const QString folder = fx->path("ro");
        Scratch_Mount mount(folder);
        if (!mount.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        fx->ctx().Program_Dir = folder + '/';
        QVERIFY(mount.makeReadOnly());
        TForm2* settings = fx->program->Form2.get();
        QString on_top;  // the box's text, when it was the modal window on top of the dialog
        QWidget* box_parent = nullptr;
        QTimer poll;
        QDeadlineTimer deadline(3000);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(top); box && settings->isVisible()) {
                on_top = box->text();
                box_parent = box->parentWidget();
                box->accept();
            } else if (top == settings && (!on_top.isEmpty() || deadline.hasExpired())) {
                settings->hide();
                settings->done(QDialog::Accepted);
            }
        });
        poll.start(20);
        fx->start();
        QCOMPARE(on_top, "Unable to write to " + folder + '/' + kData);
        QCOMPARE(box_parent, settings);
        QCOMPARE(fx->ctx().notices.errors.size(), 1);
    }

    // A data file that cannot be written: the error box names it, the file stays as it was, the
    // rows keep what was typed, and the fitting goes on for later changes.
    void unwritableFileKeepsRowsAndFile() {
        const QString folder = fx->path("ro");
        Scratch_Mount mount(folder);
        if (!mount.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        fx->ctx().Program_Dir = folder + '/';
        const QByteArray old = File_Of(QStringList(10, "1.11"));
        Write_All(folder + '/' + kData, old);
        fx->start();
        QVERIFY(mount.makeReadOnly());

        Modal_Closer closer;
        QLineEdit* edit = fx->form1()->Edit(2);
        edit->setText("2.5");
        QCOMPARE(edit->text(), "2.50");
        QCOMPARE(fx->ctx().Board_Value(2), "2.50");
        QCOMPARE(fx->ctx().notices.errors, QStringList{"Unable to write to " + folder + '/' + kData});
        edit->setText("3");
        QCOMPARE(edit->text(), "300");
        QCOMPARE(Read_All(folder + '/' + kData), old);
    }
};

QTEST_MAIN(Tst_Data_File)
#include "tst_data_file.moc"
