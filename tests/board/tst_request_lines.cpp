// Every line that goes to the board, byte for byte as it goes on the wire.
#include <QTest>

#include "board/board_reading.h"
#include "board/framing.h"
#include "board/request_lines.h"
#include "board/settings_line.h"
#include "example_upload.h"

using Values = std::array<QString, 10>;
using Enables = std::array<bool, 10>;
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Enables)
Q_DECLARE_METATYPE(Program_Settings)

class Tst_Request_Lines : public QObject {
    Q_OBJECT

  private slots:
    void bare_requests_framed();
    void values_line_data();
    void values_line();
    void settings_line_from_program_settings_data();
    void settings_line_from_program_settings();
    void settings_line_from_program_settings_leaves_them();
    void settings_line_gives_a_reading_back();
};

namespace {

const Values& kExample_Rows = Example_Upload::kRows;

}  // namespace

void Tst_Request_Lines::bare_requests_framed() {
    QCOMPARE(Frame_Command(Identity_Request()), QByteArray("WHO=;299;\r\n"));
    QCOMPARE(Frame_Command(Read_Request()), QByteArray("READ=;345;\r\n"));
}

void Tst_Request_Lines::values_line_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Enables>("enabled");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("rows 9 and 10 disabled go as zeros")
        << kExample_Rows << Example_Upload::kEnabled << 3 << Example_Upload::kSendLine;
    QTest::newRow("every row enabled")
        << kExample_Rows << Enables{true, true, true, true, true, true, true, true, true, true} << 3
        << QByteArray("SEND=2.6500,2.7000,3.0500,3.1200,1.9900,2.0100,10000,2.5000,7.7700,8.8800,");
    QTest::newRow("no row enabled")
        << kExample_Rows << Enables{} << 3
        << QByteArray("SEND=00000,00000,00000,00000,00000,00000,00000,00000,00000,00000,");
    // An enabled row goes as its text stands, empty or not yet fitted.
    QTest::newRow("empty and unfitted texts")
        << Values{"", "0.000", "88.8", "", "", "", "", "", "", ""} << Enables{true, true, true} << 3
        << QByteArray("SEND=00,0.00000,88.800,00000,00000,00000,00000,00000,00000,00000,");
    QTest::newRow("five digits: no filling")
        << Values{"12345", "1.2345"} << Enables{true, true} << 5
        << QByteArray("SEND=12345,1.2345,00000,00000,00000,00000,00000,00000,00000,00000,");
}

void Tst_Request_Lines::values_line() {
    QFETCH(Values, values);
    QFETCH(Enables, enabled);
    QFETCH(int, digits);
    QFETCH(QByteArray, line);
    QCOMPARE(Values_Line(Values_Fields(values, enabled, digits)), line);
    QCOMPARE(Frame_Command(line), line + ';' + QByteArray::number(Line_Checksum(line)) + ";\r\n");
}

void Tst_Request_Lines::settings_line_from_program_settings_data() {
    QTest::addColumn<Program_Settings>("settings");
    QTest::addColumn<QByteArray>("line");

    // A first Write: nothing chosen anywhere, the times of a fresh program.
    QTest::newRow("fresh program") << Program_Settings()
                                   << QByteArray("SETS=0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,10,0,1,1,");

    Program_Settings s;
    Controller_Values& c = s.controller;
    c.brightness_mode = 3;  // 75%
    c.back_light_mode = 2;  // automatic
    c.shedule_backlight = 1;
    c.flash = 1;
    c.morning_time = "06:00:00";
    c.evening_time = "20:30:00";
    c.morning_correction = -6;
    c.evening_correction = 5;
    c.morning_brightness = 4;
    c.evening_brightness = 1;
    c.off_time = "23:00:00";
    c.on_time = "07:00:00";
    c.timer_used = 0;  // the six switches go with their fixed values whatever they hold
    c.modem_used = 0;
    c.inverse = 0;
    c.enable_events = 1;
    c.temperature_used = 0;
    c.time_temp_display = 3;
    QTest::newRow("75%, backlight by schedule, flashing") << s << Example_Upload::kSettingsLine;

    Program_Settings automatic = s;
    automatic.controller.brightness_mode = 5;
    automatic.controller.shedule_brightness = -1;  // none counts as by time
    automatic.controller.back_light_mode = 2;
    automatic.controller.shedule_backlight = 0;
    automatic.controller.off_correction = -127;
    automatic.controller.on_correction = 127;
    QTest::newRow("automatic by time, extreme corrections")
        << automatic << QByteArray("SETS=5,2,1,360,1230,250,5,4,1,1380,420,129,127,1,1,10,0,1,1,");

    Program_Settings odd = s;
    odd.controller.morning_time = "6:00";    // no time: midnight
    odd.controller.evening_brightness = -1;  // a level the file did not have: sent as it stands
    odd.controller.brightness_mode = 6;      // beyond the selector: the automatic by schedule code
    odd.controller.shedule_brightness = 1;
    QTest::newRow("unconvertible time, no level, schedule")
        << odd << QByteArray("SETS=6,3,1,0,1230,250,5,4,-1,1380,420,0,0,1,1,10,0,1,1,");
}

void Tst_Request_Lines::settings_line_from_program_settings() {
    QFETCH(Program_Settings, settings);
    QFETCH(QByteArray, line);
    QCOMPARE(Build_Settings_Line(settings), line);
}

// Sending sets the first item where nothing was chosen and the six fixed switches; the holder of the
// settings prepares its own value so, and the value itself builds the same line again.
void Tst_Request_Lines::settings_line_from_program_settings_leaves_them() {
    Program_Settings s;
    s.controller.shedule_brightness = 1;
    const Program_Settings before = s;
    const QByteArray line = Build_Settings_Line(s);
    QCOMPARE(line, QByteArray("SETS=0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,10,0,1,1,"));
    QVERIFY(s == before);  // the line is built from a prepared copy

    Prepare_For_Sending(s.controller);
    const Controller_Values& c = s.controller;
    QCOMPARE(c.brightness_mode, 0);
    QCOMPARE(c.back_light_mode, 0);
    QCOMPARE(c.flash, 0);
    QCOMPARE(c.shedule_brightness, 1);  // a sub-mode stays as it is
    QCOMPARE(c.shedule_backlight, -1);
    QCOMPARE((QList<int>{c.timer_used, c.temperature_used, c.time_temp_display, c.enable_events, c.inverse,
                         c.modem_used}),
             (QList<int>{1, 1, 10, 0, 1, 1}));
    QCOMPARE(Build_Settings_Line(s), line);
}

// The command gives the board back the settings it reported a moment ago: the numbers, not the texts.
void Tst_Request_Lines::settings_line_gives_a_reading_back() {
    const QByteArray body =
        "READ=2.6500,2.7000,3.0500,3.1200,1.9900,2.0100,10000,2.5000,0.000,00000,12,1,0,"
        "3,3,1,0360,1230,250,5,4,1,1380,420,0,0,-0,1,10,0,1,1,";
    const QByteArray line = Frame_Command(body).chopped(2);
    const Read_Answer answer = Parse_Read_Answer(line);
    QVERIFY(answer.reading);
    QCOMPARE(Build_Settings_Line(answer.reading->controller),
             QByteArray("SETS=3,3,1,360,1230,250,5,4,1,1380,420,0,0,0,1,10,0,1,1,"));
}

QTEST_APPLESS_MAIN(Tst_Request_Lines)
#include "tst_request_lines.moc"
