// The automatic controls dialog: the schedule file lookup as the dialog shows it, the pickers and the
// stored times, the corrections, the enabled states, the schedule button and the placement.
#include <QSignalBlocker>
#include <QTest>

#include "files/text_editor.h"
#include "fixtures.h"
#include "model/clock.h"
#include "ui/auto_controls.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui_tform13.h"

namespace {

const QByteArray kHeader = "Date  Morning  Evening\r\n";
const QByteArray kMay = kHeader +
                        "05.13 06:13:00 20:40:00\r\n"
                        "05.14 06:12:00 20:41:00\r\n"
                        "05.15 06:11:00 20:42:00\r\n";
const QDate kMay14(2024, 5, 14);

// Gives the picker's time as hh:mm:ss text, so that each expectation reads like a time in the
// schedule file.
QString Shown(const QTimeEdit* picker) {
    return picker->time().toString(QStringLiteral("hh:mm:ss"));
}

// Records one call to the start_detached hook, so that the schedule button test can check what
// would be launched without launching anything.
struct Started {
    QString program;
    QStringList arguments;
};

}  // namespace

class Tst_Auto_Controls : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    std::unique_ptr<QTemporaryDir> work;  // the working folder, apart from the program folder
    // The working folder from before init; cleanup restores it, so the next test does not run
    // inside a temporary folder that has been removed.
    QString saved_current;

    TForm13* dialog() const { return fx->program->Form13.get(); }
    Ui::TForm13* d() const { return dialog()->ui(); }

    // Writes the bytes unchanged into Shedule.shd in the working folder, which is where the lookup
    // reads the schedule. CRLF endings and damaged lines reach the parser exactly as given.
    void writeSchedule(const QByteArray& bytes) {
        QFile f(work->filePath(QStringLiteral("Shedule.shd")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

  private slots:
    // Each test gets a new fixture and folder. The working folder becomes the temporary one, so
    // only writeSchedule can put a schedule there. Today is fixed to 14 May, so the lookup picks
    // the "05.14" line.
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        work = std::make_unique<QTemporaryDir>();
        saved_current = QDir::currentPath();
        QDir::setCurrent(work->path());
        fx->ctx().today = [] { return kMay14; };
    }

    // The working folder is restored before work.reset() removes the temporary folder.
    void cleanup() {
        QDir::setCurrent(saved_current);
        fx.reset();
        work.reset();
    }

    void scheduleAsTheDialogShowsIt_data() {
        QTest::addColumn<bool>("file_present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("first_correction");
        QTest::addColumn<int>("second_correction");
        QTest::addColumn<QString>("first");   // what the pickers show afterwards
        QTest::addColumn<QString>("second");  // (01:02:03 / 04:05:06 are what they showed before)
        QTest::addColumn<QString>("error");   // start of the error box's text (%1 the file), empty for none

        // These are the picker times set just before the switch. Rows whose lookup finds no line
        // expect them to stay unchanged.
        const QString before1 = "01:02:03", before2 = "04:05:06";
        // With no corrections, the 05.14 line of kMay gives 06:12:00 and 20:41:00.
        QTest::newRow("14 May") << true << kMay << 0 << 0 << "06:12:00"
                                << "20:41:00"
                                << "";
        // Corrections are in minutes: 06:12 - 12 = 06:00 and 20:41 + 19 = 21:00.
        QTest::newRow("corrections") << true << kMay << -12 << 19 << "06:00:00"
                                     << "21:00:00"
                                     << "";
        // 00:10 - 30 wraps back to 23:40, and 23:30 + 60 wraps forward to 00:30. The date does not
        // move.
        const QByteArray near_midnight = kHeader + "05.14 00:10:00 23:30:00\r\n";
        QTest::newRow("back and forward over midnight") << true << near_midnight << -30 << 60 << "23:40:00"
                                                        << "00:30:00"
                                                        << "";
        // 23:30 + 30 lands exactly on 00:00:00, while 00:10:00 stays as it is.
        QTest::newRow("onto midnight") << true << near_midnight << 0 << 30 << "00:10:00"
                                       << "00:00:00"
                                       << "";
        // A date written day first ("14.05") is never read as month.day, so nothing matches and no
        // error is shown.
        QTest::newRow("day first never matches") << true << kHeader + "14.05 06:12:00 20:41:00\r\n"
                                                 << 0 << 0 << before1 << before2 << "";
        // Without a header, the only date line is the first line, which the lookup skips.
        QTest::newRow("first line never matches")
            << true << QByteArray("05.14 06:12:00 20:41:00\r\n") << 0 << 0 << before1 << before2 << "";
        QTest::newRow("header only") << true << kHeader << 0 << 0 << before1 << before2 << "";
        QTest::newRow("empty file") << true << QByteArray() << 0 << 0 << before1 << before2 << "";
        // A damaged line after the matching one raises no error, because the lookup stops at the
        // match.
        QTest::newRow("malformed line after the match") << true << kMay + "05.16 xx:10:00 20:43:00\r\n"
                                                        << 0 << 0 << "06:12:00"
                                                        << "20:41:00"
                                                        << "";
        // A damaged line before the match is parsed and reported, and the pickers keep their
        // earlier times.
        QTest::newRow("malformed line before the match")
            << true << kHeader + "05.13 06:13:00 2x:40:00\r\n05.14 06:12:00 20:41:00\r\n"
            << 0 << 0 << before1 << before2 << "'2x' is not a valid integer value";
        // The system's reason follows ("No such file or directory", on Windows "File not found.").
        QTest::newRow("missing file")
            << false << QByteArray() << 0 << 0 << before1 << before2 << "Cannot open file \"%1\". ";
    }

    void scheduleAsTheDialogShowsIt() {
        QFETCH(bool, file_present);
        QFETCH(QByteArray, bytes);
        QFETCH(int, first_correction);
        QFETCH(int, second_correction);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        // The %1 in the expected error becomes the native path of Shedule.shd in the working
        // folder.
        error.replace("%1", QDir::toNativeSeparators(QDir::current().absoluteFilePath("Shedule.shd")));
        if (file_present)
            writeSchedule(bytes);
        {
            // The blockers keep the correction boxes' handlers from running as their values are
            // set. Otherwise the brightness corrections would refresh the pickers before the
            // switch.
            const QSignalBlocker quiet8(d()->SpinEdit8), quiet9(d()->SpinEdit9);
            d()->SpinEdit8->setValue(first_correction);
            d()->SpinEdit9->setValue(second_correction);
        }
        d()->TntRadioGroup2->setItemIndex(0);  // by time: pickers show the stored 00:00:00
        d()->DateTimePicker1->setTime(QTime(1, 2, 3));
        d()->DateTimePicker2->setTime(QTime(4, 5, 6));
        fx->ctx().settings.controller.morning_time = "01:02:03";
        fx->ctx().settings.controller.evening_time = "04:05:06";

        Modal_Closer closer;
        // Moving the brightness group to item 1 (by schedule) runs the lookup.
        d()->TntRadioGroup2->setItemIndex(1);

        QCOMPARE(Shown(d()->DateTimePicker1), first);
        QCOMPARE(Shown(d()->DateTimePicker2), second);
        // What the lookup puts into the pickers is not an edit: the stored times stay.
        QCOMPARE(fx->ctx().settings.controller.morning_time, QString("01:02:03"));
        QCOMPARE(fx->ctx().settings.controller.evening_time, QString("04:05:06"));
        // After a successful lookup the by-schedule states apply: the pickers are disabled and the
        // corrections are enabled.
        if (error.isEmpty()) {
            QCOMPARE(fx->ctx().notices.errors, QStringList());
            QVERIFY(!d()->DateTimePicker1->isEnabled());
            QVERIFY(d()->SpinEdit8->isEnabled());
        } else {
            QCOMPARE(fx->ctx().notices.errors.size(), 1);
            QVERIFY2(fx->ctx().notices.errors[0].startsWith(error), qPrintable(fx->ctx().notices.errors[0]));
            // A failed lookup leaves the states of by time in place.
            QVERIFY(d()->DateTimePicker1->isEnabled());
            QVERIFY(!d()->SpinEdit8->isEnabled());
        }
    }

    void enabledStatesFollowTheSubMode_data() {
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<int>("sub_mode");
        QTest::addRow("brightness by time") << true << 0;
        QTest::addRow("brightness by schedule") << true << 1;
        QTest::addRow("backlight by time") << false << 0;
        QTest::addRow("backlight by schedule") << false << 1;
    }

    // A valid schedule is written so that the by-schedule lookup succeeds and its states are
    // applied.
    void enabledStatesFollowTheSubMode() {
        QFETCH(bool, brightness);
        QFETCH(int, sub_mode);
        writeSchedule(kMay);
        Ui::TForm13* u = d();
        // Start from the opposite states, so that every control must change.
        if (brightness)
            dialog()->Apply_Brightness_States(sub_mode == 0);
        else
            dialog()->Apply_Backlight_States(sub_mode == 0);
        (brightness ? u->TntRadioGroup2 : u->TntRadioGroup1)->setItemIndex(sub_mode);

        // Brightness uses pickers 1-2, boxes 8-9 and labels 25-26. Backlight uses pickers 3-4,
        // boxes 6-7 and labels 23-24.
        const QList<QWidget*> pickers = brightness ? QList<QWidget*>{u->DateTimePicker1, u->DateTimePicker2}
                                                   : QList<QWidget*>{u->DateTimePicker3, u->DateTimePicker4};
        const QList<QWidget*> corrections =
            brightness ? QList<QWidget*>{u->SpinEdit8, u->SpinEdit9, u->Label25, u->Label26}
                       : QList<QWidget*>{u->SpinEdit6, u->SpinEdit7, u->Label23, u->Label24};
        // Pickers are enabled only by time (sub-mode 0), and corrections only by schedule
        // (sub-mode 1).
        for (QWidget* w : pickers)
            QVERIFY2(w->isEnabled() == (sub_mode == 0), qPrintable(w->objectName()));
        for (QWidget* w : corrections)
            QVERIFY2(w->isEnabled() == (sub_mode == 1), qPrintable(w->objectName()));
    }

    void operatorsEditIsStoredAndSurvivesTheSchedule() {
        writeSchedule(kMay);
        QTimeEdit* picker = d()->DateTimePicker1;
        // This is called before the keyboard input, because the sections chosen below depend on
        // the picker's format.
        dialog()->Set_Picker_Formats();
        d()->TntRadioGroup2->setItemIndex(0);
        // Nothing has been stored yet, so by time shows the stored 00:00:00.
        QCOMPARE(Shown(picker), QString("00:00:00"));

        dialog()->show();
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::HourSection);
        // Typing 07 in the hour section and 30 in the minutes stores 07:30:00 at once. The evening
        // time is not touched.
        QTest::keyClicks(picker, "07");
        picker->setSelectedSection(QDateTimeEdit::MinuteSection);
        QTest::keyClicks(picker, "30");
        QCOMPARE(fx->ctx().settings.controller.morning_time, QString("07:30:00"));
        QCOMPARE(fx->ctx().settings.controller.evening_time, QString("00:00:00"));

        // By schedule shows the file's 06:12:00 but leaves the stored time alone, so going back to
        // by time shows 07:30:00 again.
        d()->TntRadioGroup2->setItemIndex(1);
        QCOMPARE(Shown(picker), QString("06:12:00"));
        QCOMPARE(fx->ctx().settings.controller.morning_time, QString("07:30:00"));
        d()->TntRadioGroup2->setItemIndex(0);
        QCOMPARE(Shown(picker), QString("07:30:00"));
    }

    void brightnessCorrectionsRefreshAtOnceBacklightOnesDoNot() {
        writeSchedule(kMay);
        d()->TntRadioGroup2->setItemIndex(1);
        d()->TntRadioGroup1->setItemIndex(1);
        QCOMPARE(Shown(d()->DateTimePicker1), QString("06:12:00"));
        QCOMPARE(Shown(d()->DateTimePicker3), QString("06:12:00"));

        // Brightness corrections apply at once: 06:12 + 5 = 06:17 and 20:41 - 1 = 20:40.
        d()->SpinEdit8->setValue(5);
        d()->SpinEdit9->setValue(-1);
        QCOMPARE(Shown(d()->DateTimePicker1), QString("06:17:00"));
        QCOMPARE(Shown(d()->DateTimePicker2), QString("20:40:00"));

        // The same corrections in the backlight boxes leave pickers 3 and 4 as they were.
        d()->SpinEdit6->setValue(5);
        d()->SpinEdit7->setValue(-1);
        QCOMPARE(Shown(d()->DateTimePicker3), QString("06:12:00"));
        QCOMPARE(Shown(d()->DateTimePicker4), QString("20:41:00"));
        // The next run of the backlight handler takes them.
        dialog()->TntRadioGroup1Click();
        QCOMPARE(Shown(d()->DateTimePicker3), QString("06:17:00"));
        QCOMPARE(Shown(d()->DateTimePicker4), QString("20:40:00"));
    }

    void damagedTimeTextIsReportedAndChangesNothing() {
        d()->DateTimePicker1->setTime(QTime(1, 2, 3));
        // These are the by-schedule states, with the picker disabled. The failing handler must
        // leave them as they are.
        dialog()->Apply_Brightness_States(true);
        // An hour of 25 and a minute of 99 cannot be read as a time, so the handler reports the
        // text as it stands.
        fx->ctx().settings.controller.morning_time = "25:99:00";
        Modal_Closer closer;
        dialog()->TntRadioGroup2Click();
        QCOMPARE(fx->ctx().notices.errors, QStringList{"'25:99:00' is not a valid time"});
        QCOMPARE(Shown(d()->DateTimePicker1), QString("01:02:03"));
        QVERIFY(!d()->DateTimePicker1->isEnabled());
    }

    void scheduleButtonOpensTheProgramFoldersCopy() {
        QList<Started> started;
        // The hook takes the place of starting a process. It records each call and reports
        // success.
        fx->ctx().start_detached = [&](const QString& program, const QStringList& arguments) {
            started << Started{program, arguments};
            return true;
        };
        QTest::mouseClick(d()->Button3, Qt::LeftButton);
        // The file is looked for in the working folder only; the launch below gets the program
        // folder's path (fx->dir()).
        QCOMPARE(started.size(), 0);  // no file in the working folder

        writeSchedule(kMay);
        QTest::mouseClick(d()->Button3, Qt::LeftButton);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0].program, Text_Editor_Program());
        QCOMPARE(started[0].arguments, QStringList{fx->dir() + "Shedule.shd"});
    }

    void placementBesideTheMainWindowAndTheSettingsDialog() {
        TForm1* main = fx->form1();
        TForm2* settings = fx->program->Form2.get();
        main->move(30, 40);
        main->show();

        // Its left follows the main window only (tst_dialog_placement has the rule on a desktop-sized
        // screen); its top the main window's, or the settings dialog's bottom while that one shows.
        dialog()->show();
        // The left is recorded here, with only the main window showing, and must not change once
        // the settings dialog shows.
        const int left = dialog()->x();
        QCOMPARE(dialog()->y(), main->frameGeometry().top());
        dialog()->hide();

        settings->move(500, 40);
        settings->show();
        dialog()->show();
        // While the settings dialog shows, the top is its frame's bottom, that is its frame top
        // plus its frame height.
        QCOMPARE(dialog()->pos(),
                 QPoint(left, settings->frameGeometry().top() + settings->frameGeometry().height()));

        settings->move(300, 300);
        dialog()->hide();
        // Hiding this dialog moves the settings dialog's top back to the main window's top, while
        // its left stays at 300.
        QCOMPARE(settings->pos(), QPoint(300, main->frameGeometry().top()));
    }
};

QTEST_MAIN(Tst_Auto_Controls)
#include "tst_auto_controls.moc"
