// The board's answer to "READ=" taken apart once: its verdict, the reading, the comparison of its rows
// with the rows sent, its JSON and text forms, and what its controller settings do to the program's.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "board/board_reading.h"
#include "board/framing.h"
#include "example_upload.h"

Q_DECLARE_METATYPE(Read_Answer::Verdict)
Q_DECLARE_METATYPE(Controller_Values)
Q_DECLARE_METATYPE(Controller_Codes)

using Wire_Rows = std::array<QByteArray, 10>;
Q_DECLARE_METATYPE(Wire_Rows)

class Tst_Board_Reading : public QObject {
    Q_OBJECT

  private slots:
    void verdict_data();
    void verdict();
    void takes_a_valid_answer();
    void rows_that_differ_data();
    void rows_that_differ();
    void json_as_the_command_prints_it();
    void text_as_the_command_lists_it();
    void controller_codes_applied_data();
    void controller_codes_applied();
};

namespace {

// A board answer as it comes in: ten rows, three event fields, the 19 controller settings.
QByteArrayList Fields() {
    return {"2.6500", "2.7000", "3.0500", "3.1200", "1.9900", "2.0100", "10000", "2.5000", "0.000",
            "00000",  "12",     "1",      "0",  //
            "3",      "3",      "1",      "0360",   "1230",   "250",    "5",     "4",      "1",
            "1380",  //
            "420",    "0",      "0",      "1",      "1",      "10",     "0",     "1",      "1"};
}

// "READ=" and the fields, each followed by ",", then the checksum part, without CR LF.
QByteArray Answer_Of(const QByteArrayList& fields) {
    QByteArray body = "READ=";
    for (const QByteArray& field : fields)
        body += field + ',';
    return Frame_Command(body).chopped(2);
}

// What the example's rows go as: rows 9 and 10 disabled.
const Wire_Rows& kSent = Example_Upload::kSent;

Board_Reading Reading_Of(const QByteArrayList& fields) {
    const Read_Answer answer = Parse_Read_Answer(Answer_Of(fields));
    if (!answer.reading)
        qFatal("not a valid answer");
    return *answer.reading;
}

// The controller settings of Fields() as numbers.
Controller_Codes Example_Codes() {
    Controller_Codes k;
    k.brightness_code = 3;
    k.backlight_code = 3;
    k.flash = 1;
    k.morning_minutes = 360;
    k.evening_minutes = 1230;
    k.morning_correction = 250;
    k.evening_correction = 5;
    k.morning_level = 4;
    k.evening_level = 1;
    k.off_minutes = 1380;
    k.on_minutes = 420;
    return k;
}

QByteArray Compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

}  // namespace

void Tst_Board_Reading::verdict_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Read_Answer::Verdict>("verdict");
    QTest::addColumn<QByteArrayList>("taken");  // the fields taken from the front

    using V = Read_Answer::Verdict;
    QTest::newRow("valid") << Answer_Of(Fields()) << V::Valid << Fields();
    QByteArray line = Answer_Of(Fields());
    const qsizetype sum_at = line.indexOf(';') + 1;
    line.replace(sum_at, line.size() - sum_at - 1,
                 QByteArray::number(line.mid(sum_at, line.size() - sum_at - 1).toInt() + 1));
    QTest::newRow("checksum one too high") << line << V::Bad_Checksum << QByteArrayList();

    QByteArrayList fields = Fields();
    fields[2] = "1234567";
    QTest::newRow("seven digits in field 3") << Answer_Of(fields) << V::Bad_Answer << Fields().mid(0, 2);
    fields = Fields();
    fields[4] = "1a";
    QTest::newRow("a letter in a row: taken, not valid") << Answer_Of(fields) << V::Bad_Answer << fields;
    // With one field short, the checksum part becomes field 32, and its ";" breaks the grammar.
    const QByteArray short_answer = Answer_Of(Fields().mid(0, 31));
    QTest::newRow("31 fields") << short_answer << V::Bad_Answer
                               << (Fields().mid(0, 31) << short_answer.mid(short_answer.indexOf(';')));
    fields = Fields();
    fields[15] = "2";
    QTest::newRow("flash 2: settings that cannot be applied") << Answer_Of(fields) << V::Bad_Answer << fields;
    QTest::newRow("no fields: the checksum part is the first")
        << QByteArray("READ=;345;") << V::Bad_Answer << QByteArrayList{";345;"};
}

void Tst_Board_Reading::verdict() {
    QFETCH(QByteArray, line);
    QFETCH(Read_Answer::Verdict, verdict);
    QFETCH(QByteArrayList, taken);
    const Read_Answer answer = Parse_Read_Answer(line);
    QCOMPARE(answer.verdict, verdict);
    QCOMPARE(answer.fields_taken, taken);
    QCOMPARE(answer.reading.has_value(), verdict == Read_Answer::Verdict::Valid);
}

void Tst_Board_Reading::takes_a_valid_answer() {
    const Board_Reading r = Reading_Of(Fields());
    QCOMPARE(QByteArrayList(r.rows.begin(), r.rows.end()), Fields().mid(0, 10));
    QCOMPARE(r.event, (Board_Event{"12", "1", "0"}));
    QCOMPARE(QByteArrayList(r.settings.begin(), r.settings.end()), Fields().mid(13));
    QCOMPARE(r.controller, Example_Codes());  // "0360" is 360
}

void Tst_Board_Reading::rows_that_differ_data() {
    QTest::addColumn<Wire_Rows>("board");
    QTest::addColumn<QList<int>>("differ");

    QTest::newRow("the rows sent") << kSent << QList<int>{};
    Wire_Rows board = kSent;
    board[8] = "0.000";
    QTest::newRow("a fresh board's 0.000 is not a disabled row's 00000") << board << QList<int>{9};
    board = kSent;
    board[0] = "2.650";
    board[6] = "1000";
    QTest::newRow("the same number, other digits") << board << QList<int>{1, 7};
    // Joined, these rows read the same as those sent; row by row they do not.
    board = kSent;
    board[7] = "2.500";
    board[8] = "000000";
    QTest::newRow("a character moved to the next row") << board << QList<int>{8, 9};
}

void Tst_Board_Reading::rows_that_differ() {
    QFETCH(Wire_Rows, board);
    QFETCH(QList<int>, differ);
    QByteArrayList fields = Fields();
    for (int i = 0; i < 10; ++i)
        fields[i] = board[i];
    const Board_Reading reading = Reading_Of(fields);
    QCOMPARE(Rows_That_Differ(reading, kSent), differ);
    QCOMPARE(Holds_Rows(reading, kSent), differ.isEmpty());
}

// The lines that "morvane-cli read --json" and "verify --json" print for this answer, a board that
// holds the data file's rows but row 9, and for no board at all.
void Tst_Board_Reading::json_as_the_command_prints_it() {
    const Board_Reading reading = Reading_Of(Fields());
    QJsonObject read{{"port", "COM3"}, {"outcome", "ok"}, {"differs", QJsonArray()}};
    Put_Reading_Json(read, reading);
    QCOMPARE(Compact(read),
             QByteArray(R"({"differs":[],"events":["12","1","0"],"outcome":"ok","port":"COM3",)"
                        R"("rows":["2.6500","2.7000","3.0500","3.1200","1.9900","2.0100","10000","2.5000",)"
                        R"("0.000","00000"],"settings":["3","3","1","0360","1230","250","5","4","1","1380",)"
                        R"("420","0","0","1","1","10","0","1","1"]})"));

    QJsonArray differs;
    for (int row : Rows_That_Differ(reading, kSent))
        differs.append(row);
    QJsonObject verify{{"port", "COM3"}, {"outcome", "differs"}, {"differs", differs}};
    Put_Reading_Json(verify, reading);
    QCOMPARE(Compact(verify),
             QByteArray(R"({"differs":[9],"events":["12","1","0"],"outcome":"differs","port":"COM3",)"
                        R"("rows":["2.6500","2.7000","3.0500","3.1200","1.9900","2.0100","10000","2.5000",)"
                        R"("0.000","00000"],"settings":["3","3","1","0360","1230","250","5","4","1","1380",)"
                        R"("420","0","0","1","1","10","0","1","1"]})"));

    QJsonObject none{{"port", ""},
                     {"outcome", "no-port"},
                     {"differs", QJsonArray()},
                     {"error", "no board answers on any port"}};
    Put_Reading_Json(none, std::nullopt);
    QCOMPARE(Compact(none), QByteArray(R"({"differs":[],"error":"no board answers on any port","events":[],)"
                                       R"("outcome":"no-port","port":"","rows":[],"settings":[]})"));
}

void Tst_Board_Reading::text_as_the_command_lists_it() {
    QCOMPARE(Reading_Text_Lines(Reading_Of(Fields())),
             QStringList({"row 1 2.6500", "row 2 2.7000", "row 3 3.0500", "row 4 3.1200", "row 5 1.9900",
                          "row 6 2.0100", "row 7 10000", "row 8 2.5000", "row 9 0.000", "row 10 00000",
                          "events 12,1,0", "settings 3,3,1,0360,1230,250,5,4,1,1380,420,0,0,1,1,10,0,1,1"}));
}

void Tst_Board_Reading::controller_codes_applied_data() {
    QTest::addColumn<Controller_Values>("before");
    QTest::addColumn<Controller_Codes>("codes");
    QTest::addColumn<Controller_Values>("after");

    // A fresh program reads the example, with 605 for the morning.
    Controller_Codes k = Example_Codes();
    k.morning_minutes = 605;
    Controller_Values after;
    after.flash = 1;
    after.back_light_mode = 2;
    after.shedule_backlight = 1;
    after.brightness_mode = 3;
    after.shedule_brightness = -1;
    after.inverse = 1;
    after.off_time = "23:00:00";
    after.on_time = "07:00:00";
    after.off_correction = 0;
    after.on_correction = 0;
    after.morning_time = "10:05:00";
    after.evening_time = "20:30:00";
    after.morning_correction = -6;
    after.evening_correction = 5;
    after.morning_brightness = 4;
    after.evening_brightness = 1;
    after.enable_events = 0;
    after.timer_used = 0;
    after.temperature_used = 1;
    after.time_temp_display = 10;
    after.modem_used = 1;
    QTest::newRow("fresh program") << Controller_Values() << k << after;

    // The timer is never taken from the board; a correction byte of 128 is -128, beyond the boxes.
    Controller_Codes edges = k;
    edges.timer_used = 1;
    edges.off_correction = 128;
    edges.on_correction = 255;
    edges.evening_minutes = 1439;
    edges.brightness_code = -2;  // no item, sub-mode by time
    Controller_Values edges_after = after;
    edges_after.off_correction = -127;
    edges_after.on_correction = -1;
    edges_after.evening_time = "23:59:00";
    edges_after.brightness_mode = -1;
    edges_after.shedule_brightness = 0;
    QTest::newRow("edges") << Controller_Values() << edges << edges_after;

    // Controlled by the PC without the timer: the selectors do not offer automatic, so an automatic
    // code leaves its selector with nothing chosen, its sub-mode taken all the same.
    Controller_Values by_pc;
    by_pc.timer_used = 0;
    by_pc.modem_used = 0;
    Controller_Codes schedule = k;
    schedule.brightness_code = 6;
    schedule.backlight_code = 1;
    schedule.modem_used = 0;
    Controller_Values by_pc_after = after;
    by_pc_after.brightness_mode = -1;
    by_pc_after.shedule_brightness = 1;
    by_pc_after.back_light_mode = 1;
    by_pc_after.shedule_backlight = -1;
    by_pc_after.modem_used = 0;
    QTest::newRow("automatic not offered") << by_pc << schedule << by_pc_after;

    // After a send (timer "YES") with the PC in control since: the timer going to "NO" takes the
    // automatic items away before the board's control source is taken.
    Controller_Values sent;
    sent.timer_used = 1;
    sent.modem_used = 0;
    Controller_Codes automatic = k;
    automatic.brightness_code = 5;
    automatic.backlight_code = 2;
    Controller_Values sent_after = after;
    sent_after.brightness_mode = -1;
    sent_after.shedule_brightness = 0;
    sent_after.back_light_mode = -1;
    sent_after.shedule_backlight = 0;
    QTest::newRow("timer taken away") << sent << automatic << sent_after;
}

void Tst_Board_Reading::controller_codes_applied() {
    QFETCH(Controller_Values, before);
    QFETCH(Controller_Codes, codes);
    QFETCH(Controller_Values, after);
    Controller_Values c = before;
    Apply_Controller_Codes(c, codes);
    QCOMPARE(c.brightness_mode, after.brightness_mode);
    QCOMPARE(c.shedule_brightness, after.shedule_brightness);
    QCOMPARE(c.back_light_mode, after.back_light_mode);
    QCOMPARE(c.shedule_backlight, after.shedule_backlight);
    QCOMPARE(c, after);
}

QTEST_APPLESS_MAIN(Tst_Board_Reading)
#include "tst_board_reading.moc"
