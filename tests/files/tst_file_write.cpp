// Files in the program's folder: a whole-file write leaves the new content or the old one and no
// stray files; a save while another program holds the file open for a moment goes through; a
// folder whose path holds spaces and Georgian letters serves the settings, the log and the editor.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "files/audit_log.h"
#include "files/file_write.h"
#include "files/platform_error.h"
#include "files/text_editor.h"
#include "fixtures.h"

namespace {

const QString kFolderName = QStringLiteral("Morvane ფასები და სხვა");

// A program folder inside a scratch folder, named with spaces and Georgian letters.
struct Program_Folder {
    QTemporaryDir scratch;
    QString path;
    Program_Folder() : path(QDir(scratch.path()).filePath(kFolderName)) { QDir().mkpath(path); }
    QString file(const QString& name) const { return QDir(path).filePath(name); }
    QStringList entries() const { return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

// Another process that opens the file for reading, as a reader or a virus scanner does, says so,
// and closes it after ms milliseconds (or holds it until killed when ms is 0).
struct Reader {
    QProcess process;
    Reader(const QString& path, int ms) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {"--hold", path, QString::number(ms)});
    }
    bool holding() {
        return process.waitForReadyRead(30000) && process.readAllStandardOutput().trimmed() == "HELD" &&
               process.state() == QProcess::Running;
    }
    ~Reader() {
        process.kill();
        process.waitForFinished(20000);
    }
};

// The save's outcome: empty when it went through, otherwise the error it raised.
QString Save(const QString& path, const QByteArray& bytes, int open_tries = 1) {
    try {
        Write_File_Whole(path, bytes, open_tries);
    } catch (const Platform_Error& e) {
        return e.text();
    }
    return {};
}

int Hold_File(const QString& path, int ms) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    std::puts("HELD");
    std::fflush(stdout);
    for (;;) {
        QThread::msleep(ms > 0 ? ms : 1000);
        if (ms > 0)
            return 0;
    }
}

}  // namespace

class Tst_File_Write : public QObject {
    Q_OBJECT

  private slots:
    // The bytes as given (no line-end translation), the file replaced, nothing else left behind.
    void whole_file_written_and_replaced() {
        Program_Folder folder;
        const QString path = folder.file("Tablo_data.tbl");
        QCOMPARE(Save(path, "0.000\r\n1.000\n\xE1\x83\xA4\r\n"), QString());
        QCOMPARE(Read_All(path), QByteArray("0.000\r\n1.000\n\xE1\x83\xA4\r\n"));
        QCOMPARE(Save(path, "2.000\r\n", 2), QString());
        QCOMPARE(Read_All(path), QByteArray("2.000\r\n"));
        QCOMPARE(folder.entries(), QStringList{"Tablo_data.tbl"});
    }

    // The command's watch reads the data file just as the window program saves it: the save waits
    // for the reader to let go instead of failing.
    void save_while_another_program_reads_it() {
        Program_Folder folder;
        const QString path = folder.file("Tablo_data.tbl");
        Write_All(path, "old\r\n");
        Reader reader(path, 300);
        QVERIFY(reader.holding());
        QCOMPARE(Save(path, "new\r\n", 2), QString());
        QCOMPARE(Read_All(path), QByteArray("new\r\n"));
        QVERIFY(reader.process.waitForFinished(20000));
        QCOMPARE(reader.process.exitCode(), 0);
        QCOMPARE(folder.entries(), QStringList{"Tablo_data.tbl"});
    }

    // A reader that does not let go: the save gives up after its short wait, says which file, and
    // the old content stays whole.
    void save_while_another_program_keeps_it_open() {
#ifndef Q_OS_WIN
        QSKIP("this system replaces a file whatever holds it open");
#endif
        Program_Folder folder;
        const QString path = folder.file("Vevuvored_edizu.ini");
        Write_All(path, "[Settings]\r\n");
        Reader reader(path, 0);
        QVERIFY(reader.holding());
        QCOMPARE(Save(path, "[Tablo]\r\n"), "Unable to write to " + QDir::toNativeSeparators(path));
        QCOMPARE(Read_All(path), QByteArray("[Settings]\r\n"));
        QCOMPARE(folder.entries(), QStringList{"Vevuvored_edizu.ini"});
    }

    // The log and the editor in the same folder.
    void log_and_editor_in_a_folder_with_spaces_and_georgian_letters() {
        Program_Folder folder;
        Audit_Record r;
        r.time = QDateTime(QDate(2026, 3, 1), QTime(6, 0), Qt::UTC);
        r.port = "COM3";
        QCOMPARE(Append_Audit_Record(folder.path, r), QString());
        QCOMPARE(Append_Audit_Record(folder.path, r), QString());
        QCOMPARE(Read_Audit_Log(folder.path), QList<Audit_Record>({r, r}));

        QStringList arguments;
        QString program;
        const Detached_Starter recorder = [&](const QString& p, const QStringList& a) {
            program = p;
            arguments = a;
            return true;
        };
        QVERIFY(Start_Text_Editor(folder.file("Shedule.shd"), recorder));
        QCOMPARE(program, Text_Editor_Program());
        QCOMPARE(arguments, QStringList{folder.file("Shedule.shd")});
    }

    // Windows: the system's own Notepad, by its full path, whatever lies in the program's folder
    // or the current one.
    void editor_is_the_systems_own() {
#ifndef Q_OS_WIN
        QCOMPARE(Text_Editor_Program(), QString("xdg-open"));
#else
        Program_Folder folder;
        Write_All(folder.file("notepad.exe"), "not the system's");
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path);
        const QString editor = Text_Editor_Program();
        QDir::setCurrent(before);
        QVERIFY2(QFileInfo(editor).isAbsolute() && QFileInfo::exists(editor), qPrintable(editor));
        QCOMPARE(QFileInfo(editor).fileName().toLower(), QString("notepad.exe"));
        const QString windows = QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot")).toLower();
        QVERIFY2(QDir::fromNativeSeparators(editor).toLower().startsWith(windows + "/"), qPrintable(editor));
#endif
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--hold")
        return Hold_File(args[2], args[3].toInt());
    Tst_File_Write test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_write.moc"
