// The command's own text as another program (a script, a till, a log) receives it through a pipe: the
// version, and texts with Georgian letters as UTF-8 on both systems.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ui/app_version.h"

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

Run Run_Cli(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(MORVANE_CLI_PATH), arguments);
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A line as the system ends lines in a text stream.
QByteArray Line(const QByteArray& text) {
#ifdef Q_OS_WIN
    return text + "\r\n";
#else
    return text + "\n";
#endif
}

}  // namespace

class Tst_Console_Output : public QObject {
    Q_OBJECT
  private slots:
    void versionIsPrinted() {
        const Run r = Run_Cli({QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, Line("morvane-cli " + QByteArray(kVersionText)));
        QCOMPARE(r.err, QByteArray());
    }

    // A folder name in Georgian (and with a space) reaches the error text and the JSON object intact.
    void georgianTextIsUtf8() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString dir = QDir(tmp.path()).filePath(QStringLiteral("ფასების ფაილი"));  // not made
        const Run r =
            Run_Cli({QStringLiteral("read"), QStringLiteral("--json"), QStringLiteral("--dir"), dir});
        QCOMPARE(r.status, 2);
        const QString expected = QStringLiteral("no such folder: %1/").arg(dir);
        QCOMPARE(r.err, Line("morvane-cli: " + expected.toUtf8()));
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json.object().value("error").toString(), expected);
        QCOMPARE(json.object().value("outcome").toString(), QStringLiteral("bad-input"));
    }
};

QTEST_GUILESS_MAIN(Tst_Console_Output)
#include "tst_console_output.moc"
