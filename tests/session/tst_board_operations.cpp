// Write and Read end to end against the simulated board on a pseudo-terminal.
#include <QApplication>
#include <QFile>
#include <QTest>

#include "board/framing.h"
#include "example_upload.h"
#include "fixtures.h"
#include "session/board_session.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui_tform1.h"
#include "ui_tform13.h"
#include "ui_tform2.h"

namespace {

// A read answer with the given fields (1..32), framed with its checksum; extra changes the text.
QByteArray Read_Body(QStringList fields) {
    // Each field is followed by a comma, the last one too: fields a, b give "READ=a,b,".
    QByteArray body = "READ=";
    for (const QString& f : fields)
        body += f.toLatin1() + ',';
    return body;
}
// Ten row values 1.00 to 10.00 and then 22 settings fields, 32 in all, in the order of the read
// answer.
QStringList Default_Fields() {
    QStringList f;
    for (int i = 1; i <= 10; ++i)
        f << QString("%1.00").arg(i);
    f << "0"
      << "0"
      << "0";  // 11..13
    f << "3"
      << "1"
      << "1"
      << "605"
      << "1230"
      << "250"
      << "5"
      << "4"
      << "1"
      << "1380"  // 14..23
      << "420"
      << "0"
      << "0"
      << "1"
      << "1"
      << "10"
      << "0"
      << "1"
      << "1";  // 24..32
    return f;
}
}  // namespace

class Tst_Board_Operations : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    std::unique_ptr<Modal_Closer> closer;
    TForm1* f1() const { return fx->form1(); }
    QString status() const { return f1()->Status(0); }
    // Runs the event loop until the operation and the dialogs it showed have ended.
    void settle() {
        fx->wait_idle();
        Spin_Events(80);
    }
    void write() {
        f1()->Btn_Send_Click();
        settle();
    }
    void read() {
        f1()->Btn_Read_Click();
        settle();
    }

    // Row numbers run from 1 and the arrays from 0, so row r takes index r - 1 of both the texts
    // and kEnabled.
    void setRows(const std::array<QString, 10>& rows) {
        for (int row = 1; row <= 10; ++row) {
            f1()->Edit(row)->setText(rows[row - 1]);
            f1()->Row_Check(row)->setChecked(Example_Upload::kEnabled[row - 1]);
        }
    }
    QStringList dataFileLines() const {
        // A missing file gives an empty list; with empty pieces skipped, index r - 1 is row r only
        // while no row is blank.
        QFile f(fx->path("Tablo_data.tbl"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(false);
        closer = std::make_unique<Modal_Closer>();
        Start_For_Board_Tests(*fx, *closer);
        // Every test starts from the example rows, which the expected SEND line and the
        // Board_Value checks depend on.
        setRows(Example_Upload::kRows);
    }
    void cleanup() {
        closer.reset();
        fx.reset();
    }

    // An upload exchanges four lines in order: WHO=, the SEND line, a SETS= settings line and a
    // verifying READ=.
    void writeSendsVerifiesAndSaysSentOk() {
        Board_Sim sim(fx->portsDir(), 3, {"--pace"});
        QVERIFY(sim.ready());
        write();
        QCOMPARE(status(), QString("Sent OK"));
        const QList<QByteArray> got = sim.received();
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0], QByteArray("WHO=;299;"));
        // sim.received() holds each line without its last two bytes, so the framed command is
        // compared chopped by two.
        QCOMPARE(got[1], Frame_Command(Example_Upload::kSendLine).chopped(2));
        QVERIFY(got[2].startsWith("SETS="));
        QCOMPARE(got[3], QByteArray("READ=;345;"));
        QVERIFY(f1()->ui()->Btn_Send_->isEnabled());
        QVERIFY(f1()->ui()->Btn_Read_->isEnabled());
        QCOMPARE(f1()->ui()->ProgressBar1->value(), 1000);
        QCOMPARE(fx->ctx().notices.beeps, 0);
        QVERIFY(closer->seen.isEmpty());
        // Disabled rows keep their edits and, after the verifying read, their values again.
        QCOMPARE(f1()->Edit(9)->text(), QString("7.77"));
        QCOMPARE(fx->ctx().Board_Value(9), QString("7.77"));
    }

    // A read answer that cannot be taken (its settings are out of range) changes none of the rows the
    // program holds: the next save writes what the operator typed, not the board's texts.
    void aRejectedAnswerChangesNoRow() {
        // The bad field arrives in the verifying read after the upload, so the status is Data
        // error while rows 1 to 8 keep their typed texts.
        Board_Sim sim(fx->portsDir(), 3, {"--change-field", "22=5"});
        QVERIFY(sim.ready());
        write();
        QCOMPARE(status(), QString("Data error"));
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(fx->ctx().Board_Value(row), Example_Upload::kRows[row - 1]);
    }

    void settingsLineOverTheLine() {
        Board_Sim sim(fx->portsDir(), 3);
        QVERIFY(sim.ready());
        Ui::TForm1* m = f1()->ui();
        Ui::TForm13* t = fx->ctx().Form13->ui();
        // Each control below sets one value of the settings line; together they must produce
        // exactly kSettingsLine as the third line the board receives.
        m->RadioGroup1->setItemIndex(3);
        m->RadioGroup2->setItemIndex(2);
        t->TntRadioGroup1->setItemIndex(1);
        fx->ctx().Form2->ui()->RadioGroup1->setItemIndex(1);
        fx->ctx().settings.controller.morning_time = "06:00:00";
        fx->ctx().settings.controller.evening_time = "20:30:00";
        t->SpinEdit8->setValue(-6);
        t->SpinEdit9->setValue(5);
        t->ComboBox2->setCurrentIndex(4);
        t->ComboBox4->setCurrentIndex(1);
        fx->ctx().settings.controller.off_time = "23:00:00";
        fx->ctx().settings.controller.on_time = "07:00:00";
        t->SpinEdit6->setValue(0);
        t->SpinEdit7->setValue(0);
        write();
        // value(2) gives an empty array when fewer than three lines arrived, so the check fails
        // rather than indexing past the end.
        QCOMPARE(sim.received().value(2), Frame_Command(Example_Upload::kSettingsLine).chopped(2));
        QCOMPARE(fx->ctx().Form2->ui()->RadioGroup2->itemIndex(), 1);  // controlled by MODEM afterwards
        QVERIFY(QFile(fx->path("Vevuvored_edizu.ini")).exists());
    }

    // Each row makes the board fail one step of the upload: no answer ends as Connection error, a
    // wrong answer as Data error, and each shows one dialog with its own text.
    void uploadFailures_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("SEND not answered")
            << QStringList{"--silent-on", "SEND"} << "Connection error" << 1 << "კავშირის შეცდომა";
        QTest::newRow("SEND answered ERROR")
            << QStringList{"--error-on", "SEND"} << "Data error" << 1 << "მონაცემები გადაიცა შეცდომით";
        QTest::newRow("SETS not answered")
            << QStringList{"--silent-on", "SETS"} << "Connection error" << 1 << "კავშირის შეცდომა";
        // This is the only row that expects two beeps.
        QTest::newRow("SETS answered ERROR")
            << QStringList{"--error-on", "SETS"} << "Data error" << 2 << "მონაცემები გადაიცა შეცდომით";
        QTest::newRow("READ not answered")
            << QStringList{"--silent-on", "READ"} << "Connection error" << 1 << "კავშირის შეცდომა";
        QTest::newRow("READ checksum bad")
            << QStringList{"--bad-checksum"} << "Connection error" << 1 << "კავშირის შეცდომა";
        QTest::newRow("READ answered ERROR")
            << QStringList{"--error-on", "READ"} << "Data error" << 1 << "მონაცემები გადაიცა შეცდომით";
        // 7=1000 reads back a different value for that field, while 7=10000 below is taken as the
        // same value, so that upload ends Sent OK without a beep or dialog.
        QTest::newRow("value read differs")
            << QStringList{"--change-field", "7=1000"} << "Data error" << 1 << "მონაცემები გადაიცა შეცდომით";
        QTest::newRow("same value read") << QStringList{"--change-field", "7=10000"} << "Sent OK" << 0 << "";
    }
    void uploadFailures() {
        QFETCH(QStringList, options);
        QFETCH(QString, status);
        QFETCH(int, beeps);
        QFETCH(QString, dialog);
        Board_Sim sim(fx->portsDir(), 3, options);
        QVERIFY(sim.ready());
        write();
        QCOMPARE(this->status(), status);
        QCOMPARE(fx->ctx().notices.beeps, beeps);
        // With no dialog expected the upload succeeded and Send stays enabled; otherwise exactly
        // one dialog carries the row's text.
        if (dialog.isEmpty()) {
            QVERIFY(closer->seen.isEmpty());
            QVERIFY(f1()->ui()->Btn_Send_->isEnabled());
        } else {
            QCOMPARE(closer->seen.size(), 1);
            QVERIFY2(closer->seen[0].contains(dialog), qPrintable(closer->seen[0]));
        }
        QVERIFY(f1()->ui()->Btn_Read_->isEnabled());
        QVERIFY(f1()->ui()->RadioGroup1->isEnabled());
    }

    // No simulator runs here, so no port answers: one transport box, one beep, and Send stays
    // disabled while Read is enabled.
    void noBoard() {
        write();
        QCOMPARE(status(), QString("No transport device"));
        QCOMPARE(fx->ctx().notices.transport_boxes, 1);
        QCOMPARE(fx->ctx().notices.beeps, 1);
        QVERIFY(!f1()->ui()->Btn_Send_->isEnabled());
        QVERIFY(f1()->ui()->Btn_Read_->isEnabled());
    }

    void readAppliesAValidAnswer() {
        QStringList fields = Default_Fields();
        fields[26] = "1";  // timer used: never taken from the board
        Board_Sim sim(fx->portsDir(), 3, {"--raw-read", QString::fromLatin1(Read_Body(fields))});
        QVERIFY(sim.ready());
        // Row 4 is unchecked, so its edit keeps 3.12 while Board_Value and the data file take 4.00
        // from the answer.
        f1()->Row_Check(4)->setChecked(false);
        read();
        QCOMPARE(status(), QString("Reading Ok"));
        QVERIFY(f1()->ui()->Btn_Send_->isEnabled());
        QCOMPARE(f1()->Edit(1)->text(), QString("1.00"));
        QCOMPARE(f1()->Edit(4)->text(), QString("3.12"));  // disabled: the edit keeps its text
        QCOMPARE(fx->ctx().Board_Value(4), QString("4.00"));
        // value(3) is the fourth line of the file, row 4.
        QCOMPARE(dataFileLines().value(3), QString("4.00"));
        QCOMPARE(f1()->ui()->RadioGroup1->itemIndex(), 3);
        QCOMPARE(f1()->ui()->RadioGroup2->itemIndex(), 1);
        // 10:05:00 is 605 minutes after midnight, the value at index 17 of the answer.
        QCOMPARE(fx->ctx().settings.controller.morning_time, QString("10:05:00"));
        QCOMPARE(fx->ctx().Form13->ui()->SpinEdit8->value(), -6);
        QCOMPARE(fx->ctx().Form2->ui()->RadioGroup4->itemIndex(), 0);
        QCOMPARE(fx->ctx().Form2->ui()->RadioGroup1->itemIndex(), 1);
        QVERIFY(QFile(fx->path("Vevuvored_edizu.ini")).exists());
    }

    void readFailures_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("readingDialog");
        // Each malformed answer below is the default answer with one field changed: one field
        // removed, a seven-digit field, index 20 set to 7, or a lone minus at index 15.
        const QByteArray valid = Read_Body(Default_Fields());
        QStringList short_fields = Default_Fields();
        short_fields.removeLast();
        QStringList long_field = Default_Fields();
        long_field[2] = "1234567";
        QStringList bad_level = Default_Fields();
        bad_level[20] = "7";
        QStringList lone_minus = Default_Fields();
        lone_minus[15] = "-";
        // A checksum one too high counts as a connection error, and the program falls back to the
        // values from its file without a reading dialog.
        QTest::newRow("checksum one too high")
            << QStringList{"--raw-read", QString::fromLatin1(valid), "--bad-checksum"}
            << "Connection error, data loaded from file" << false;
        QTest::newRow("31 fields") << QStringList{"--raw-read", QString::fromLatin1(Read_Body(short_fields))}
                                   << "Data error" << true;
        QTest::newRow("7-digit field")
            << QStringList{"--raw-read", QString::fromLatin1(Read_Body(long_field))} << "Data error" << true;
        QTest::newRow("level out of range")
            << QStringList{"--raw-read", QString::fromLatin1(Read_Body(bad_level))} << "Data error" << true;
        QTest::newRow("flash not a number")
            << QStringList{"--raw-read", QString::fromLatin1(Read_Body(lone_minus))} << "Data error" << true;
        QTest::newRow("ERROR") << QStringList{"--error-on", "READ"} << "Data error" << true;
        QTest::newRow("silent") << QStringList{"--silent-on", "READ"}
                                << "Connection error, data loaded from file" << false;
    }
    void readFailures() {
        QFETCH(QStringList, options);
        QFETCH(QString, status);
        QFETCH(bool, readingDialog);
        // Saving first makes the data file hold the rows as they are before the read, and these
        // are what the edits must show afterwards.
        f1()->Save1Click();
        const QStringList before = dataFileLines();
        Board_Sim sim(fx->portsDir(), 3, options);
        QVERIFY(sim.ready());
        read();
        QCOMPARE(this->status(), status);
        QCOMPARE(fx->ctx().notices.beeps, 1);
        QCOMPARE(closer->seen.size(), readingDialog ? 1 : 0);
        if (readingDialog)
            QVERIFY(closer->seen[0].contains("ტაბლოში მონაცემები დარღვეულია"));
        QVERIFY(!f1()->ui()->Btn_Send_->isEnabled());
        QVERIFY(f1()->ui()->Btn_Read_->isEnabled());
        // A failed read must not leave the session marked as reading.
        QVERIFY(!fx->program->session->Reading_In_Progress());
        // The rows show the program's own values again.
        for (int row = 1; row <= 10; ++row)
            QCOMPARE(f1()->Edit(row)->text(), before[row - 1]);
        // Without the reading dialog the second status panel must end up empty.
        if (!readingDialog)
            QCOMPARE(f1()->Status(1), QString());
    }

    // The board answers while the operator has a modal box open (About, opened from the menu during
    // the wait and closed two seconds later): the answer is taken and the upload ends well.
    void answerWhileAModalBoxIsOpen() {
        Board_Sim sim(fx->portsDir(), 3, {"--delay", "400"});
        QVERIFY(sim.ready());
        closer.reset();  // the box stays until the operator closes it
        // With one attempt and a 1000 ms time-out, the board's 400 ms delay still lets it answer
        // while the About box is open.
        fx->ctx().settings.attempts = 1;
        fx->ctx().settings.timeout_ms = 1000;
        QString shown;
        // The closing timer is armed before About2Click, so it can fire while the box is shown; it
        // closes the box at about 2100 ms and records its title.
        QTimer::singleShot(100, [this, &shown] {
            QTimer::singleShot(2000, [&shown] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    shown = box->windowTitle();
                    box->close();
                }
            });
            f1()->About2Click();
        });
        f1()->Btn_Send_Click();
        // 2300 ms of events covers the box closing at about 2100 ms, and wait_idle then lets the
        // upload finish.
        Spin_Events(2300);
        fx->wait_idle();
        QCOMPARE(shown, QString("About"));  // the box was open while the board answered
        QCOMPARE(sim.received().size(), 4);
        QCOMPARE(status(), QString("Sent OK"));
        QCOMPARE(fx->ctx().notices.beeps, 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void secondUploadInsideARunningOneIsRefused() {
        Board_Sim sim(fx->portsDir(), 3, {"--delay", "200"});
        QVERIFY(sim.ready());
        int nested = 0;
        // At 100 ms, while the board holds each answer for 200 ms, a second upload is asked for
        // from inside the running one; it must send nothing of its own.
        QTimer::singleShot(100, [&] {
            ++nested;
            f1()->Upload_Values();
        });
        write();
        // Shows that the timer fired during the upload, so the single SEND= counted below proves
        // the nested call sent nothing.
        QCOMPARE(nested, 1);
        QCOMPARE(status(), QString("Sent OK"));
        int sends = 0;
        for (const QByteArray& l : sim.received())
            sends += l.startsWith("SEND=");
        QCOMPARE(sends, 1);
    }
};

QTEST_MAIN(Tst_Board_Operations)
#include "tst_board_operations.moc"
