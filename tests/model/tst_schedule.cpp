/*
 * Checks Shedule_Lookup_Text, which finds today's line in a schedule file by a month.day key and
 * returns that line's two times shifted by two corrections in minutes. Each row builds the file
 * from a list of lines, names today's date and the corrections, and states the expected Kind:
 * Found with both times, None when no line matches, or Bad_Number with the text that failed to
 * parse. The test slot checks the times only for Found and bad_text only for Bad_Number.
 */
#include <QTest>

#include "model/schedule.h"

// Lets the Kind enum be stored in a QTest data column.
Q_DECLARE_METATYPE(Schedule_Lookup_Result::Kind)

class Tst_Schedule : public QObject {
    Q_OBJECT

  private slots:
    void looks_up_today_data();
    void looks_up_today();
};

namespace {
// Goes first in most files; the rows show that the first line is never read, whatever it holds.
const QByteArray kHeader = "Date  Morning  Evening";
// Its key in the file is 05.14, month first.
const QDate kMay14(2024, 5, 14);
}  // namespace

void Tst_Schedule::looks_up_today_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("first_correction");
    QTest::addColumn<int>("second_correction");
    QTest::addColumn<Schedule_Lookup_Result::Kind>("kind");
    QTest::addColumn<QTime>("first");
    QTest::addColumn<QTime>("second");
    QTest::addColumn<QString>("bad_text");

    const auto found = Schedule_Lookup_Result::Found;
    const auto none = Schedule_Lookup_Result::None;
    const auto bad = Schedule_Lookup_Result::Bad_Number;
    const QByteArrayList may = {kHeader, "05.13 06:13:00 20:40:00", "05.14 06:12:00 20:41:00",
                                "05.15 06:11:00 20:42:00"};

    QTest::newRow("14 May") << may << kMay14 << 0 << 0 << found << QTime(6, 12) << QTime(20, 41) << "";
    // 06:12 minus 12 minutes is 06:00, and 20:41 plus 19 is 21:00.
    QTest::newRow("corrections") << may << kMay14 << -12 << 19 << found << QTime(6, 0) << QTime(21, 0) << "";
    QTest::newRow("15 May") << may << QDate(2024, 5, 15) << 0 << 0 << found << QTime(6, 11) << QTime(20, 42)
                            << "";
    QTest::newRow("no entry for today")
        << may << QDate(2024, 5, 16) << 0 << 0 << none << QTime() << QTime() << "";

    const QByteArrayList edges = {kHeader, "05.14 00:10:00 23:30:00"};
    // 00:10 minus 30 minutes wraps back to 23:40, and 23:30 plus 60 wraps forward to 00:30.
    QTest::newRow("back over midnight")
        << edges << kMay14 << -30 << 60 << found << QTime(23, 40) << QTime(0, 30) << "";
    QTest::newRow("onto midnight") << edges << kMay14 << 0 << 30 << found << QTime(0, 10) << QTime(0, 0)
                                   << "";

    // 5 January is keyed 01.05: month first, each with two digits.
    QTest::newRow("key with a one-digit month")
        << QByteArrayList{kHeader, "01.05 07:59:00 17:01:00"} << QDate(2025, 1, 5) << 0 << 0 << found
        << QTime(7, 59) << QTime(17, 1) << "";
    QTest::newRow("first match wins")
        << QByteArrayList{kHeader, "05.14 06:12:00 20:41:00", "05.14 07:00:00 19:00:00"} << kMay14 << 0 << 0
        << found << QTime(6, 12) << QTime(20, 41) << "";
    // With the day first the key is not 05.14, so the line never matches.
    QTest::newRow("day first never matches") << QByteArrayList{kHeader, "14.05 06:12:00 20:41:00"} << kMay14
                                             << 0 << 0 << none << QTime() << QTime() << "";
    QTest::newRow("first line is never read")
        << QByteArrayList{"05.14 06:12:00 20:41:00"} << kMay14 << 0 << 0 << none << QTime() << QTime() << "";
    QTest::newRow("header only") << QByteArrayList{kHeader} << kMay14 << 0 << 0 << none << QTime() << QTime()
                                 << "";
    QTest::newRow("empty file") << QByteArrayList{} << kMay14 << 0 << 0 << none << QTime() << QTime() << "";

    // Lines after the match are not parsed, so a bad time there or a blank last line changes
    // nothing.
    QTest::newRow("malformed line after the match")
        << QByteArrayList{kHeader, "05.14 06:12:00 20:41:00", "05.15 xx:11:00 20:42:00", ""} << kMay14 << 0
        << 0 << found << QTime(6, 12) << QTime(20, 41) << "";
    // A bad field in a line before the match ends the lookup as Bad_Number, and bad_text holds the
    // two characters of that field, "xx".
    QTest::newRow("malformed hour before the match")
        << QByteArrayList{kHeader, "05.13 xx:13:00 20:40:00", "05.14 06:12:00 20:41:00"} << kMay14 << 0 << 0
        << bad << QTime() << QTime() << "xx";
    QTest::newRow("malformed minute before the match")
        << QByteArrayList{kHeader, "05.13 06:1x:00 20:40:00", "05.14 06:12:00 20:41:00"} << kMay14 << 0 << 0
        << bad << QTime() << QTime() << "1x";
    // A space in the field is no digit, so the minute text " 0" is reported as it stands.
    QTest::newRow("malformed second time before the match")
        << QByteArrayList{kHeader, "05.13 06:13:00 20: 0:00", "05.14 06:12:00 20:41:00"} << kMay14 << 0 << 0
        << bad << QTime() << QTime() << " 0";
    // A blank line before the match counts as bad as well, with an empty bad_text.
    QTest::newRow("blank line before the match") << QByteArrayList{kHeader, "", "05.14 06:12:00 20:41:00"}
                                                 << kMay14 << 0 << 0 << bad << QTime() << QTime() << "";
    // A matching line that ends before both times are read is bad too.
    QTest::newRow("matching line cut short")
        << QByteArrayList{kHeader, "05.14 06:12"} << kMay14 << 0 << 0 << bad << QTime() << QTime() << "";
    // A column cut in half by the line's end holds what is there: "2" is a number, the missing minute not.
    QTest::newRow("line ends inside a column")
        << QByteArrayList{kHeader, "05.14 06:12:00 2"} << kMay14 << 0 << 0 << bad << QTime() << QTime() << "";
}

void Tst_Schedule::looks_up_today() {
    QFETCH(QByteArrayList, lines);
    QFETCH(QDate, today);
    QFETCH(int, first_correction);
    QFETCH(int, second_correction);
    QFETCH(Schedule_Lookup_Result::Kind, kind);
    QFETCH(QTime, first);
    QFETCH(QTime, second);
    QFETCH(QString, bad_text);

    // The file: every line followed by CR LF, so that an empty last line is a line too.
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line + "\r\n";
    const Schedule_Lookup_Result result =
        Shedule_Lookup_Text(file, today, first_correction, second_correction);
    QCOMPARE(result.kind, kind);
    // The times and bad_text mean something only for their own Kind, so other rows leave them
    // unchecked.
    if (kind == Schedule_Lookup_Result::Found) {
        QCOMPARE(result.first, first);
        QCOMPARE(result.second, second);
    }
    if (kind == Schedule_Lookup_Result::Bad_Number)
        QCOMPARE(result.bad_text, bad_text);
}

QTEST_APPLESS_MAIN(Tst_Schedule)
#include "tst_schedule.moc"
