// The section "Controller" of the settings file: what a save writes, what a load brings back.
#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>

#include "board/settings_line.h"
#include "files/ini_codec.h"
#include "fixtures.h"
#include "model/clock.h"
#include "ui/auto_controls.h"
#include "ui/mode_selection.h"
#include "ui/notify.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_file.h"
#include "ui_tform1.h"
#include "ui_tform13.h"
#include "ui_tform2.h"

namespace {

// The 21 keys in the order the save writes them. Flash is taken out wherever it already stands in
// the file, because the save overwrites it in place.
const QStringList kKeysInOrder{"Morning_Time",
                               "Evening_Time",
                               "OFF_Time",
                               "ON_Time",
                               "Enable_Events",
                               "Timer_Used",
                               "Temperature_Used",
                               "Back_light_Mode",
                               "Brightness_Mode",
                               "Morning_Time_Correction",
                               "Evening_Time_Correction",
                               "OFF_Time_Correction",
                               "ON_Time_Correction",
                               "Morning_Brightness",
                               "Evening_Brightness",
                               "Shedule_Backlight",
                               "Shedule_Brightness",
                               "Inverse",
                               "Flash",
                               "Time_Temp_Dispalay",
                               "Modem_Used"};

}  // namespace

class Tst_Controller_Section : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    // The read-only mount point made by failedWriteRaisesAndKeepsTheFile. It is empty when there
    // is none, and cleanup unmounts it.
    QString mounted;

    TForm1* main() const { return fx->form1(); }
    Ui::TForm1* m() const { return fx->form1()->ui(); }
    Ui::TForm2* s() const { return fx->program->Form2->ui(); }
    Ui::TForm13* d() const { return fx->program->Form13->ui(); }
    QString iniPath() const { return fx->path("Vevuvored_edizu.ini"); }

    // Every setting of the section away from its initial value.
    void chooseEverything() {
        // The four times are stored straight into the settings, while the corrections and levels
        // go through the dialog's controls.
        Program_Context& a = fx->ctx();
        a.settings.controller.morning_time = "06:30:00";
        a.settings.controller.evening_time = "21:15:00";
        a.settings.controller.off_time = "07:00:00";
        a.settings.controller.on_time = "19:45:30";
        d()->SpinEdit8->setValue(-12);
        d()->SpinEdit9->setValue(19);
        d()->SpinEdit6->setValue(127);
        d()->SpinEdit7->setValue(-127);
        d()->ComboBox2->setCurrentIndex(3);  // "75%"
        d()->ComboBox4->setCurrentIndex(0);  // "Min"
        // The modes as a loaded state holds them: the windows show them without any handler's work.
        Controller_Values& c = a.settings.controller;
        c.enable_events = 1;
        c.timer_used = 1;
        c.temperature_used = 1;
        c.back_light_mode = 2;
        c.brightness_mode = 4;
        c.shedule_backlight = 0;
        c.shedule_brightness = 0;
        c.inverse = 0;
        c.flash = 1;
        c.time_temp_display = 10;
        c.modem_used = 1;
        // Puts the stored modes into the windows. For example, back_light_mode 2 shows as
        // RadioGroup2's item 2, and time_temp_display 10 as TntRadioGroup1's item 10.
        Show_Controller_Values(a);
        QCOMPARE(m()->RadioGroup2->itemIndex(), 2);
        QCOMPARE(s()->TntRadioGroup1->itemIndex(), 10);
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        // The working folder becomes the program folder, which holds no Shedule.shd, so any lookup
        // finds nothing.
        QDir::setCurrent(fx->dir());  // no schedule file in the working folder
        fx->ctx().today = [] { return QDate(2024, 5, 14); };
    }

    void cleanup() {
        if (!mounted.isEmpty()) {
            QProcess::execute("umount", {mounted});
            mounted.clear();
        }
        // The working folder moves away before the fixture is reset, so the folder about to be
        // removed is not the current one.
        QDir::setCurrent(QDir::tempPath());
        fx.reset();
    }

    void saveWritesTheKeysInOrderAndLeavesTheRestAlone() {
        // This section must come back byte for byte, its non-ASCII value included.
        const QByteArray other = "[Settings]\r\nPort_Number=COM7\r\nName=\xe1\x83\x9b\r\n\r\n";
        Write_All(iniPath(), other + "[Controller]\r\nFlash=0\r\nCustom=1\r\n");
        chooseEverything();
        s()->RadioGroup6->setItemIndex(-1);  // a selector with nothing chosen

        Save_Controller_Settings(fx->ctx());

        const QByteArray bytes = Read_All(iniPath());
        QVERIFY(bytes.startsWith(other));
        // Splitting on '\n' keeps each '\r', so the CRLF endings are checked as well.
        QList<QByteArray> lines = bytes.mid(other.size()).split('\n');
        QCOMPARE(lines.takeFirst(), QByteArray("[Controller]\r"));
        QCOMPARE(lines.takeFirst(), QByteArray("Flash=1\r"));  // overwritten in place
        QCOMPARE(lines.takeFirst(), QByteArray("Custom=1\r"));
        QStringList keys;
        // Empty pieces, such as the one after the final line break, are skipped when collecting
        // keys.
        for (const QByteArray& line : lines)
            if (!line.isEmpty())
                keys << QString::fromLatin1(line.left(line.indexOf('=')));
        QStringList expected = kKeysInOrder;
        expected.removeAll("Flash");
        QCOMPARE(keys, expected);

        const Ini_Document doc = Ini_Document::Parse(bytes);
        QCOMPARE(doc.text("Controller", "ON_Time"), QByteArray("19:45:30"));
        // Enable_Events, which chooseEverything set to 1, is written as -1.
        QCOMPARE(doc.integer("Controller", "Enable_Events"), -1);
        QCOMPARE(doc.integer("Controller", "Brightness_Mode"), 4);
        QCOMPARE(doc.integer("Controller", "OFF_Time_Correction"), 127);
        // The levels are written as combo indexes: "75%" at index 3 gives 3, and "Min" at index 0
        // gives 0.
        QCOMPARE(doc.integer("Controller", "Morning_Brightness"), 3);
        QCOMPARE(doc.integer("Controller", "Evening_Brightness"), 0);
        QCOMPARE(doc.integer("Controller", "Time_Temp_Dispalay"), 10);
        QCOMPARE(doc.integer("Controller", "Modem_Used"), 1);
    }

    void saveThenLoadBringsBackTheScheduleSettingsOnly() {
        chooseEverything();
        Save_Controller_Settings(fx->ctx());

        // Everything changes in between.
        Program_Context& a = fx->ctx();
        // Every value that goes through the file is changed here, so the checks below can only
        // pass if the load brought it back.
        a.settings.controller.morning_time = a.settings.controller.evening_time =
            a.settings.controller.off_time = a.settings.controller.on_time = "12:00:00";
        for (QSpinBox* box : {d()->SpinEdit8, d()->SpinEdit9, d()->SpinEdit6, d()->SpinEdit7})
            box->setValue(1);
        d()->ComboBox2->setCurrentIndex(1);
        d()->ComboBox4->setCurrentIndex(4);

        Modal_Closer closer;
        Load_Controller_Settings(fx->ctx());

        QCOMPARE(QStringList({a.settings.controller.morning_time, a.settings.controller.evening_time,
                              a.settings.controller.off_time, a.settings.controller.on_time}),
                 QStringList({"06:30:00", "21:15:00", "07:00:00", "19:45:30"}));
        QCOMPARE(d()->SpinEdit8->value(), -12);
        QCOMPARE(d()->SpinEdit9->value(), 19);
        QCOMPARE(d()->SpinEdit6->value(), 127);
        QCOMPARE(d()->SpinEdit7->value(), -127);
        QCOMPARE(d()->ComboBox2->currentText(), QString("75%"));
        QCOMPARE(d()->ComboBox4->currentText(), QString("Min"));
        // The pickers show the loaded times: the sub-mode handlers ran.
        QCOMPARE(d()->DateTimePicker1->time(), QTime(6, 30));
        QCOMPARE(d()->DateTimePicker4->time(), QTime(19, 45, 30));

        // Each mode selector ends with nothing chosen: the load brings back the schedule settings
        // but not the modes that chooseEverything set.
        for (Radio_Group* mode :
             {m()->RadioGroup1, m()->RadioGroup2, d()->TntRadioGroup1, d()->TntRadioGroup2, s()->RadioGroup6,
              s()->RadioGroup5, s()->RadioGroup3, s()->RadioGroup1, s()->TntRadioGroup1, s()->RadioGroup2})
            QVERIFY2(mode->itemIndex() == -1, qPrintable(mode->objectName()));
        QCOMPARE(s()->RadioGroup4->itemIndex(), 0);
        QCOMPARE(s()->RadioGroup4->items().at(0), QString("NO"));
        QVERIFY(s()->RadioGroup4->isEnabled());
        // With nothing chosen for "Controlled by", RadioGroup1 keeps all 6 items.
        QCOMPARE(m()->RadioGroup1->count(), 6);  // "Controlled by" chosen by nobody keeps automatic
        QVERIFY(!fx->program->Form13->isVisible());
        QCOMPARE(fx->ctx().notices.errors, QStringList());
    }

    void loadOfAHandEditedFile_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        // Corrections are clamped to -127..127: 500 and 128 become 127, and -900 becomes -127.
        QTest::newRow("correction above the range")
            << QByteArray("Morning_Time_Correction") << QByteArray("500") << 127;
        QTest::newRow("correction of 128") << QByteArray("OFF_Time_Correction") << QByteArray("128") << 127;
        QTest::newRow("correction below the range")
            << QByteArray("Evening_Time_Correction") << QByteArray("-900") << -127;
        // Text that is not a number loads as 0.
        QTest::newRow("correction not a number")
            << QByteArray("OFF_Time_Correction") << QByteArray("abc") << 0;
        QTest::newRow("correction in range") << QByteArray("ON_Time_Correction") << QByteArray("-5") << -5;
        // A level outside 0..4 leaves the combo with no selection (-1), while 4 picks the last
        // item.
        QTest::newRow("level beyond the list") << QByteArray("Morning_Brightness") << QByteArray("7") << -1;
        QTest::newRow("negative level") << QByteArray("Evening_Brightness") << QByteArray("-3") << -1;
        QTest::newRow("last level") << QByteArray("Evening_Brightness") << QByteArray("4") << 4;
    }

    void loadOfAHandEditedFile() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // The file holds only the one key under test, so the other controls keep whatever the load
        // gives them.
        Write_All(iniPath(), "[Controller]\r\n" + key + "=" + value + "\r\n");
        // This maps each key to the control that shows its loaded value.
        const QMap<QByteArray, std::function<int()>> control{
            {"Morning_Time_Correction", [this] { return d()->SpinEdit8->value(); }},
            {"Evening_Time_Correction", [this] { return d()->SpinEdit9->value(); }},
            {"OFF_Time_Correction", [this] { return d()->SpinEdit6->value(); }},
            {"ON_Time_Correction", [this] { return d()->SpinEdit7->value(); }},
            {"Morning_Brightness", [this] { return d()->ComboBox2->currentIndex(); }},
            {"Evening_Brightness", [this] { return d()->ComboBox4->currentIndex(); }}};
        Load_Controller_Settings(fx->ctx());
        QCOMPARE(control[key](), expected);
    }

    // Every value the four correction boxes allow comes back unchanged from the byte the controller
    // gets and reports: -127..127.
    void everyCorrectionSurvivesTheBoard() {
        for (QSpinBox* box : {d()->SpinEdit8, d()->SpinEdit9, d()->SpinEdit6, d()->SpinEdit7}) {
            QCOMPARE(box->minimum(), -127);
            QCOMPARE(box->maximum(), 127);
            // Each value from -127 to 127 goes through Signed_To_Byte and back. For example, -1
            // must come back as -1, not as its byte's unsigned reading.
            for (int v = box->minimum(); v <= box->maximum(); ++v)
                QCOMPARE(Byte_To_Signed(Signed_To_Byte(v)), v);
        }
    }

    void loadWithoutAFileGivesTheDefaults() {
        fx->ctx().settings.controller.morning_time = fx->ctx().settings.controller.evening_time = "12:00:00";
        d()->SpinEdit8->setValue(9);
        d()->ComboBox2->setCurrentIndex(2);
        // With no file, the times become 00:00:00 / 00:01:00 pairs, the corrections 0 and the
        // levels index 0. The load creates no file.
        Load_Controller_Settings(fx->ctx());
        QCOMPARE(QStringList({fx->ctx().settings.controller.morning_time,
                              fx->ctx().settings.controller.evening_time,
                              fx->ctx().settings.controller.off_time, fx->ctx().settings.controller.on_time}),
                 QStringList({"00:00:00", "00:01:00", "00:00:00", "00:01:00"}));
        QCOMPARE(d()->SpinEdit8->value(), 0);
        QCOMPARE(d()->ComboBox2->currentIndex(), 0);
        QCOMPARE(d()->DateTimePicker2->time(), QTime(0, 1));
        QVERIFY(!QFile::exists(iniPath()));
    }

    void saveIsNotHeldBackWhileStarting() {
        // Starting is still true here, and the save must write anyway.
        QVERIFY(fx->ctx().Starting);  // the fixture's program is still starting up
        Save_Controller_Settings(fx->ctx());
        QVERIFY(Ini_Document::Parse(Read_All(iniPath())).text("Controller", "Morning_Time").has_value());
    }

    // A reader that holds the file for a moment as the save replaces it (the command's watch, a
    // virus scanner; Windows refuses to replace a file held so): the save waits for it to let go.
    void saveWaitsForAReaderToLetGo() {
        // This section is written beforehand to show that the save keeps it.
        Write_All(iniPath(), "[Settings]\r\nAttempts=3\r\n");
        chooseEverything();
        std::atomic<int> reader_state{0};  // 1: holding the file, 2: could not open it
        std::thread reader([&reader_state, path = iniPath()] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                reader_state = 2;
                return;
            }
            reader_state = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        // The save begins only once the reader has opened the file or failed to, so the file is
        // held while it is being replaced.
        while (reader_state == 0)
            std::this_thread::yield();

        QString raised;
        try {
            Save_Controller_Settings(fx->ctx());
        } catch (const Platform_Error& e) {
            raised = e.text();
        }
        reader.join();
        // A state of 1 confirms that the file was really held during the save, and the empty text
        // shows that no Platform_Error came out of it.
        QCOMPARE(reader_state.load(), 1);
        QCOMPARE(raised, QString());
        const Ini_Document doc = Ini_Document::Parse(Read_All(iniPath()));
        QCOMPARE(doc.text("Controller", "ON_Time"), QByteArray("19:45:30"));
        QCOMPARE(doc.integer("Settings", "Attempts"), 3);
        // Exactly one file matches the name, so no side file is left next to it, hidden ones
        // included.
        QCOMPARE(QDir(fx->dir()).entryList({"Vevuvored_edizu.ini*"}, QDir::Files | QDir::Hidden),
                 QStringList{"Vevuvored_edizu.ini"});
    }

    void failedWriteRaisesAndKeepsTheFile() {
        const QString dir = fx->path("readonly");
        QDir().mkpath(dir);
        // The test is skipped where mount fails, since a read-only mount is what makes the write
        // fail.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro", "tmpfs", dir}) != 0)
            QSKIP("a read-only mount is needed to make a write fail (root ignores read-only bits)");
        // Recorded before anything else can fail, so cleanup unmounts even when a later check
        // stops the test.
        mounted = dir;
        // An old file stands on the mount before it becomes read-only.
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,rw", dir}), 0);
        Write_All(dir + "/Vevuvored_edizu.ini", "[Settings]\r\nAttempts=3\r\n");
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", dir}), 0);
        // Program_Dir ends with a slash, which the fixture's own folder path is also expected to
        // do.
        fx->ctx().Program_Dir = dir + "/";

        QString raised;
        try {
            Save_Controller_Settings(fx->ctx());
        } catch (const Platform_Error& e) {
            raised = e.text();
        }
        // The error names the full path, and the old file's bytes stay exactly as they were.
        QCOMPARE(raised, "Unable to write to " + dir + "/Vevuvored_edizu.ini");
        QCOMPARE(Read_All(dir + "/Vevuvored_edizu.ini"), QByteArray("[Settings]\r\nAttempts=3\r\n"));
    }
};

QTEST_MAIN(Tst_Controller_Section)
#include "tst_controller_section.moc"
