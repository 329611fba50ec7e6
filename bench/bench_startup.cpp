// Start-up time and memory: from an empty process to the main window shown with its settings and
// data file loaded, in a scratch program folder with a full settings file and a data file. Prints
// the figures; the targets are under 0.3 s to the loaded window and under 80 MB resident.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "fixtures.h"
#include "ui/program_context.h"
#include "ui/settings_file.h"

namespace {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1 where there is none.
long Status_Kilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ')[0].toLong();
    return -1;
}

const char kSettings[] =
    "[Settings]\r\nPort_Number=COM3\r\nAuto_Load=0\r\nAuto_Load_Intvl=5000\r\nSend_If_Changed=1\r\nAttempts="
    "3\r\n"
    "Timeout_for_command=1200\r\nManage_Checksumms=1\r\n"
    "[Tablo]\r\nProducts=8\r\nValutas=5\r\nShow_B_L=1\r\nShow_Brig=1\r\n1st_Currency=1\r\n2st_Currency=1\r\n"
    "3st_Currency=1\r\n4st_Currency=1\r\n5st_Currency=0\r\n1a_st_Currency=1\r\n2a_st_Currency=1\r\n"
    "3a_st_Currency=1\r\n4a_st_Currency=1\r\n5a_st_Currency=0\r\nReplys=0\r\nName_1=PREMIUM\r\n"
    "Name_2=EURO REGULAR\r\nName_3=REGULAR\r\nName_4=EURO DIESEL\r\nName_5=DIESEL\r\nName_6=SUPER\r\n"
    "Name_7=LPG\r\nName_8=CNG\r\nName_9=\r\nName_10=\r\nVAL_1=USD\r\nVAL_2=EUR\r\nVAL_3=GBP\r\nVAL_4=RUR\r\n"
    "VAL_5=FRF\r\nBoard_type=1\r\nDigits=3\r\n"
    "[Controller]\r\nFlash=0\r\nTimer_Used=1\r\nModem_Used=0\r\n";
const char kData[] = "1.59\r\n1.72\r\n1.45\r\n1.69\r\n1.55\r\n1.89\r\n0.99\r\n1.09\r\n0.00\r\n0.00\r\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    const double app_ms = clock.nsecsElapsed() / 1e6;

    Program_Fixture fx(true);
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("Vevuvored_edizu.ini"), QByteArray(kSettings)},
                                      std::pair{QStringLiteral("Tablo_data.tbl"), QByteArray(kData)}}) {
        QFile f(fx.path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    const double windows_ms = clock.nsecsElapsed() / 1e6;
    fx.form1()->show();
    const double shown_ms = clock.nsecsElapsed() / 1e6;
    fx.start();
    const double loaded_ms = clock.nsecsElapsed() / 1e6;
    const long rss_kb = Status_Kilobytes("VmRSS");
    const long hwm_kb = Status_Kilobytes("VmHWM");

    if (fx.form1()->Startup_Runs != 1 || fx.ctx().Board_Value(1) != QStringLiteral("1.59") ||
        fx.form1()->Edit(9)->isVisible()) {
        std::fprintf(stderr, "start-up did not load the files\n");
        return 1;
    }

    // The settings load alone, repeated: it reads both files and re-applies everything.
    constexpr int kLoads = 50;
    QElapsedTimer load_clock;
    load_clock.start();
    for (int i = 0; i < kLoads; ++i)
        Load_Settings(fx.ctx());
    const double load_ms = load_clock.nsecsElapsed() / 1e6 / kLoads;

    std::printf("start-up, platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("  application object        %8.1f ms\n", app_ms);
    std::printf("  windows created           %8.1f ms\n", windows_ms);
    std::printf("  main window shown         %8.1f ms\n", shown_ms);
    std::printf(
        "  settings and data loaded  %8.1f ms  (target < 300 ms; the start-up step waits 100 ms by design)\n",
        loaded_ms);
    std::printf("  settings load alone       %8.2f ms  (mean of %d)\n", load_ms, kLoads);
    std::printf("  resident memory (VmRSS)   %8.1f MB  (target < 80 MB; peak VmHWM %.1f MB)\n",
                rss_kb / 1024.0, hwm_kb / 1024.0);
    return 0;
}
