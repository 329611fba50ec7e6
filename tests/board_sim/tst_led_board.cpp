// The simulated board's rows as they are drawn: at every brightness level the lit segments stand
// clearly apart from unlit ones, and each level from the one below it.
#include <QApplication>
#include <QImage>
#include <QTest>

#include "ledboardwidget.h"
#include "protocol.h"

namespace {

// How red the reddest pixel of the picture is (red less green). Only the segments are red; the row
// numbers and the footer are grey and the backlight is blue-grey.
int Peak_Redness(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int peak = -255;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            peak = qMax(peak, qRed(line[x]) - qGreen(line[x]));
    }
    return peak;
}

// A controller settings line at a fixed brightness code, backlight off, no flashing.
QByteArrayList Settings_At(int brightness_code) {
    QByteArrayList fields(boardsim::kSettingCount, "0");
    fields[0] = QByteArray::number(brightness_code);
    return fields;
}

}  // namespace

class Tst_Led_Board : public QObject {
    Q_OBJECT
  private slots:
    void everyBrightnessLevelShows() {
        boardsim::LedBoardWidget board;
        board.resize(board.sizeHint());
        // Blank rows: every segment unlit.
        board.setRows(QByteArrayList(boardsim::kRowCount, QByteArray()));
        board.setSettings(Settings_At(0));
        const int unlit = Peak_Redness(board.grab().toImage());

        board.setRows(QByteArrayList(boardsim::kRowCount, "8.888"));
        int below = unlit;
        const char* const levels[] = {"min", "25%", "50%", "75%", "100%"};
        for (int code = 0; code <= 4; ++code) {
            board.setSettings(Settings_At(code));
            const int lit = Peak_Redness(board.grab().toImage());
            // The lowest level must read as lit at a glance; each further level a visible step up.
            const int step = code == 0 ? 50 : 15;
            QVERIFY2(lit >= below + step, qPrintable(QStringLiteral("%1: lit %2, below it %3, unlit %4")
                                                         .arg(QLatin1String(levels[code]))
                                                         .arg(lit)
                                                         .arg(below)
                                                         .arg(unlit)));
            below = lit;
        }
    }
};

QTEST_MAIN(Tst_Led_Board)
#include "tst_led_board.moc"
