// The audit log: the line written per record, appending behind torn lines, two programs appending
// at once, reading back.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

#include "files/audit_log.h"
#include "fixtures.h"

namespace {

// Builds the ten rows of a record: the given first row, then "2.000" to "10.000". For example,
// Rows("1.649") gives {"1.649", "2.000", …, "10.000"}.
QByteArrayList Rows(const QByteArray& first) {
    QByteArrayList rows{first};
    for (int i = 2; i <= 10; ++i)
        rows << QByteArray::number(i) + ".000";
    return rows;
}

// Baseline record at a fixed UTC time, with sent and read equal and outcome Ok. Each test changes
// only the fields it checks.
Audit_Record Upload(const QByteArray& first_row) {
    Audit_Record r;
    r.time = QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30), Qt::UTC);
    r.program = Audit_Program::Cli;
    r.operation = Audit_Operation::Upload;
    r.port = QStringLiteral("COM3");
    r.sent = Rows(first_row);
    r.read = Rows(first_row);
    r.outcome = Audit_Outcome::Ok;
    return r;
}

// The child process of two_programs_append_at_once: says it is ready, waits for the file "go" in
// the folder, then appends count records whose port is tag and whose first row is their number.
int Append_Records(const QString& folder, const QString& tag, int count) {
    // Flushed at once, because stdout on a pipe is buffered and the parent's waitForReadyRead
    // would otherwise never see READY before the child starts waiting.
    std::puts("READY");
    std::fflush(stdout);
    // Polls every millisecond for "go", so both children begin appending at almost the same
    // moment.
    while (!QFile::exists(QDir(folder).filePath("go")))
        QThread::msleep(1);
    for (int i = 0; i < count; ++i) {
        // The first row is the record's index, so the reader can check each port's order. Any
        // error returns 1, which the parent sees as a non-zero exit code.
        Audit_Record r = Upload(QByteArray::number(i));
        r.port = tag;
        if (!Append_Audit_Record(folder, r).isEmpty())
            return 1;
    }
    return 0;
}

}  // namespace

class Tst_Audit_Log : public QObject {
    Q_OBJECT

  private slots:
    void line_holds_every_field() {
        Audit_Record r = Upload("1.649");
        // Given at a +7200 s offset, 12:15:30 is written as 10:15:30Z, so the line always holds
        // UTC. The reset sent becomes "sent":null. The expected line lists its keys in
        // alphabetical order.
        r.time = QDateTime(QDate(2026, 3, 1), QTime(12, 15, 30), Qt::OffsetFromUTC, 7200);
        r.program = Audit_Program::Window;
        r.operation = Audit_Operation::Verify;
        r.sent.reset();
        r.outcome = Audit_Outcome::Differs;
        QCOMPARE(Audit_Record_Json(r),
                 QByteArray(R"({"operation":"verify","outcome":"differs","port":"COM3","program":"window",)"
                            R"("read":["1.649","2.000","3.000","4.000","5.000","6.000","7.000","8.000",)"
                            R"("9.000","10.000"],"sent":null,"time":"2026-03-01T10:15:30Z"})"));
    }

    void outcome_words() {
        const QList<std::pair<Audit_Outcome, QString>> words{
            {Audit_Outcome::Ok, "ok"},
            {Audit_Outcome::Differs, "differs"},
            {Audit_Outcome::Connection_Error, "connection-error"},
            {Audit_Outcome::Data_Error, "data-error"},
            {Audit_Outcome::No_Port, "no-port"}};
        for (const auto& [outcome, word] : words) {
            QCOMPARE(Audit_Outcome_Word(outcome), word);
            // The mapping must go both ways for every outcome. The reverse lookup is
            // case-sensitive, so "OK" gives nullopt.
            QCOMPARE(Audit_Outcome_From_Word(word), std::optional(outcome));
        }
        QCOMPARE(Audit_Outcome_From_Word("OK"), std::nullopt);
    }

    void appended_records_read_back() {
        QTemporaryDir dir;
        Audit_Record first = Upload("1.649");
        Audit_Record second = Upload("\xB0\xFF-,;\"\\");  // any byte survives, quotes and all
        // A missing read list must round-trip as well as the odd bytes in the sent rows.
        second.read.reset();
        second.outcome = Audit_Outcome::No_Port;
        QCOMPARE(Append_Audit_Record(dir.path(), first), QString());
        QCOMPARE(Append_Audit_Record(dir.path(), second), QString());

        QCOMPARE(Read_Audit_Log(dir.path()), QList<Audit_Record>({first, second}));
        // The file holds exactly each record's JSON followed by '\n', with nothing else between or
        // after.
        QCOMPARE(Read_All(Audit_Log_Path(dir.path())),
                 Audit_Record_Json(first) + '\n' + Audit_Record_Json(second) + '\n');
    }

    // The window program and the command append at the same moment: every record of each is there,
    // whole, in each one's order, and the file holds nothing else.
    void two_programs_append_at_once() {
        QTemporaryDir dir;
        constexpr int kEach = 400;
        const QStringList tags{"COM3", "COM4"};
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const QString& tag : tags) {
            // Each child is this same test program started with --append, which main sends to
            // Append_Records. Its errors are forwarded, and its stdout is kept for READY.
            auto& p = programs.emplace_back(std::make_unique<QProcess>());
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--append", dir.path(), tag, QString::number(kEach)});
        }
        for (auto& p : programs) {
            // Both children must report READY before "go" is written, so neither starts early.
            QVERIFY(p->waitForReadyRead(30000));
            QCOMPARE(p->readAllStandardOutput().trimmed(), QByteArray("READY"));
        }
        Write_All(dir.filePath("go"), "");
        for (auto& p : programs) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }

        const QList<Audit_Record> records = Read_Audit_Log(dir.path());
        QCOMPARE(records.size(), 2 * kEach);
        QMap<QString, int> next;
        for (const Audit_Record& r : records) {
            // next[port] counts up from 0 for each port, so a lost, duplicated or reordered record
            // fails here.
            QCOMPARE(r.sent->first(), QByteArray::number(next[r.port]++));
        }
        QCOMPARE(next.value("COM3"), kEach);
        QCOMPARE(next.value("COM4"), kEach);
        // The newline count equals the record count, which means no interleaved fragment formed an
        // extra line.
        QCOMPARE(Read_All(Audit_Log_Path(dir.path())).count('\n'), 2 * kEach);
    }

    void no_file_no_records() {
        QTemporaryDir dir;
        QVERIFY(Read_Audit_Log(dir.path()).isEmpty());
    }

    // The power went while a line was written: the fragment is left out, and the next record
    // starts on a line of its own.
    void torn_last_line_spoils_nothing() {
        QTemporaryDir dir;
        const Audit_Record before = Upload("1.111");
        const Audit_Record after = Upload("2.222");
        const QByteArray whole = Audit_Record_Json(before) + '\n';
        // Cut after 57 bytes, this is a JSON line that ends mid-record and has no line end.
        const QByteArray torn = Audit_Record_Json(Upload("9.999")).left(57);
        Write_All(Audit_Log_Path(dir.path()), whole + torn);
        QCOMPARE(Read_Audit_Log(dir.path()), QList<Audit_Record>({before}));

        QCOMPARE(Append_Audit_Record(dir.path(), after), QString());
        // The append first ends the torn fragment with '\n', so the new record starts its own line
        // and the fragment remains a skipped line.
        QCOMPARE(Read_All(Audit_Log_Path(dir.path())), whole + torn + '\n' + Audit_Record_Json(after) + '\n');
        QCOMPARE(Read_Audit_Log(dir.path()), QList<Audit_Record>({before, after}));
    }

    // A whole record whose line end was lost is complete once the next append ends its line.
    void record_without_its_line_end() {
        QTemporaryDir dir;
        const Audit_Record a = Upload("1.111"), b = Upload("2.222");
        Write_All(Audit_Log_Path(dir.path()), Audit_Record_Json(a));
        // A line with no line end is not read as a record, even when its JSON is whole.
        QVERIFY(Read_Audit_Log(dir.path()).isEmpty());
        QCOMPARE(Append_Audit_Record(dir.path(), b), QString());
        QCOMPARE(Read_Audit_Log(dir.path()), QList<Audit_Record>({a, b}));
    }

    void broken_lines_are_skipped_data() {
        QTest::addColumn<QByteArray>("line");
        const QByteArray good = Audit_Record_Json(Upload("1.649"));
        // Each bad line is the good line with one fragment replaced, so each row tests a single
        // rule.
        const auto with = [&good](const char* from, const char* to) {
            QByteArray line = good;
            return line.replace(from, to);
        };
        QTest::newRow("not JSON") << QByteArray("garbage");
        QTest::newRow("empty line") << QByteArray();
        QTest::newRow("an array") << QByteArray("[1,2]");
        QTest::newRow("time missing") << with(R"("time":"2026-03-01T10:15:30Z")", R"("x":1)");
        QTest::newRow("time not a time") << with("2026-03-01T10:15:30Z", "yesterday");
        QTest::newRow("unknown program") << with(R"("cli")", R"("till")");
        QTest::newRow("unknown operation") << with(R"("upload")", R"("send")");
        QTest::newRow("unknown outcome") << with(R"("outcome":"ok")", R"("outcome":"fine")");
        QTest::newRow("port not a text") << with(R"("COM3")", "3");
        // Dropping the first element leaves nine sent rows, which is rejected because a record
        // needs ten.
        QTest::newRow("nine rows sent") << with(R"("sent":["1.649",)", R"("sent":[)");
        QTest::newRow("a row not a text") << with(R"("sent":["1.649")", R"("sent":[1.649)");
        QTest::newRow("a row beyond one byte a character")
            << with(R"("sent":["1.649")", R"("sent":["1\u20ac")");
        QTest::newRow("read missing") << with(R"("read":[)", R"("other":[)");
    }
    void broken_lines_are_skipped() {
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const Audit_Record a = Upload("1.111"), b = Upload("2.222");
        // The line must fail on its own, and the reader must skip it while keeping the good
        // records on either side.
        QVERIFY(!Parse_Audit_Line(line));
        Write_All(Audit_Log_Path(dir.path()),
                  Audit_Record_Json(a) + '\n' + line + '\n' + Audit_Record_Json(b) + '\n');
        QCOMPARE(Read_Audit_Log(dir.path()), QList<Audit_Record>({a, b}));
    }

    void write_failure_is_reported_data() {
        QTest::addColumn<bool>("folder_missing");
        QTest::newRow("folder missing") << true;
        QTest::newRow("log is a folder") << false;
    }
    void write_failure_is_reported() {
        QFETCH(bool, folder_missing);
        QTemporaryDir dir;
        // Covers two failures: the folder does not exist, or a directory with the log's name
        // occupies the log's path.
        const QString folder = folder_missing ? dir.filePath("gone") : dir.path();
        if (!folder_missing)
            QVERIFY(QDir(dir.path()).mkdir(kAudit_Log_Name));
        const QString error = Append_Audit_Record(folder, Upload("1.649"));
        QVERIFY2(error.startsWith("Unable to write to " + QDir::toNativeSeparators(Audit_Log_Path(folder))),
                 qPrintable(error));
        // After a failed append, nothing can be read back from that folder.
        QVERIFY(Read_Audit_Log(folder).isEmpty());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly "--append folder tag count" runs this process as a child of
    // two_programs_append_at_once; anything else runs the tests.
    if (args.size() == 5 && args[1] == "--append")
        return Append_Records(args[2], args[3], args[4].toInt());
    Tst_Audit_Log test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audit_log.moc"
