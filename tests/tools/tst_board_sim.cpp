// The simulated board's signals: SIGUSR1 forgets the rows as a restart does, SIGUSR2 sends an
// event line at once. The port is the simulator's pseudo-terminal, opened here directly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include "board/event_line.h"
#include "board/framing.h"
#include "board/read_answer.h"
#include "fixtures.h"

namespace {

// The client's end: raw reads and writes on the port the simulator links.
class Port {
  public:
    explicit Port(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Port() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void send(const QByteArray& body) {
        const QByteArray line = Frame_Command(body);
        QCOMPARE(::write(fd_, line.constData(), size_t(line.size())), ssize_t(line.size()));
    }
    // The next line without CR LF, or an empty text when none came within 3 s.
    QByteArray line() {
        const QDeadlineTimer deadline(3000);
        while (!buffer_.contains("\r\n") && !deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char bytes[256];
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            if (n > 0)
                buffer_.append(bytes, n);
        }
        const qsizetype end = buffer_.indexOf("\r\n");
        if (end < 0)
            return {};
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        return line;
    }
    // The rows and settings of a read answer.
    QByteArrayList read() {
        send("READ=");
        const QByteArray answer = line();
        Board_Field_Array fields;
        if (!Check_Line_Checksum(answer) || Parse_Read_Fields(answer, fields) != Answer_Grammar::Valid)
            return {answer};
        return QByteArrayList(fields.begin() + 1, fields.end());
    }

  private:
    int fd_ = -1;
    QByteArray buffer_;
};

bool Wait_For_File(const QString& path, const QByteArray& content) {
    const QDeadlineTimer deadline(3000);
    while (Read_All(path) != content && !deadline.hasExpired())
        QThread::msleep(10);
    return Read_All(path) == content;
}

}  // namespace

class Tst_Board_Sim : public QObject {
    Q_OBJECT

  private slots:
    void forgets_its_rows_on_sigusr1() {
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        Board_Sim sim(dir.path(), 5, {"--state", state});
        QVERIFY(sim.ready());
        Port port(dir.filePath("COM5"));
        QVERIFY(port.isOpen());

        port.send("SEND=1.649,1.699,1.799,1.599,-,,0.000,12,9.999,1.000,");
        QCOMPARE(port.line(), QByteArray("OK"));
        port.send("SETS=1,0,0,0,0,0,0,0,0,0,0,0,0,5,1,10,0,1,1,");
        QCOMPARE(port.line(), QByteArray("OK"));
        const QByteArray settings = "1,0,0,0,0,0,0,0,0,0,0,0,0,5,1,10,0,1,1";

        QCOMPARE(::kill(pid_t(sim.pid()), SIGUSR1), 0);
        QByteArray forgotten;
        for (int i = 1; i <= 10; ++i)
            forgotten += "row" + QByteArray::number(i) + "=0.000\n";
        QVERIFY(Wait_For_File(state, forgotten + "settings=" + settings + "\n"));

        const QByteArrayList fields = port.read();
        QCOMPARE(fields.size(), 32);
        QCOMPARE(fields.mid(0, 10), QByteArrayList(10, "0.000"));
        QCOMPARE(fields.mid(13).join(','), settings);

        // It goes on as before: a new upload is taken.
        port.send("SEND=2,2,2,2,2,2,2,2,2,2,");
        QCOMPARE(port.line(), QByteArray("OK"));
        QCOMPARE(port.read().mid(0, 10), QByteArrayList(10, "2"));
    }

    void sends_an_event_on_sigusr2() {
        QTemporaryDir dir;
        Board_Sim sim(dir.path(), 6, {"--event-name", "GATE"});
        QVERIFY(sim.ready());
        Port port(dir.filePath("COM6"));
        QVERIFY(port.isOpen());
        for (const char* first_code : {"1", "0"}) {
            QCOMPARE(::kill(pid_t(sim.pid()), SIGUSR2), 0);
            const QByteArray line = port.line();
            const auto event = Parse_Event_Line(line);
            QVERIFY2(event, line.constData());
            QCOMPARE(event->name, QByteArray("GATE"));
            QCOMPARE(event->first_code, QByteArray(first_code));
            QCOMPARE(event->second_code, QByteArray("0"));
        }
        // Requests are answered as before, and nothing else came.
        port.send("WHO=");
        QCOMPARE(port.line(), QByteArray("Razaz Arira LED price board (simulated)"));
    }
};

QTEST_GUILESS_MAIN(Tst_Board_Sim)
#include "tst_board_sim.moc"
