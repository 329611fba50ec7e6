// What the simulated board's LED rows show of the last controller settings received: the brightness
// level (fixed, or by time of day with the day and night levels), the backlight, flashing.
#include <QTest>

#include "display_state.h"

using boardsim::DisplayState;
using boardsim::displayStateOf;

namespace {
// A settings line's 19 fields from text "b,l,f,morning,evening,mc,ec,day,night,off,on,offc,onc,...".
QByteArrayList Fields(const QByteArray& text) {
    return text.split(',');
}
const QByteArray kTimes = "360,1200,0,0,3,1,420,1140,0,0,1,1,10,0,1,1";  // fields 4..19
}  // namespace

class Tst_Display_State : public QObject {
    Q_OBJECT
  private slots:
    void settingsShowOnTheRows_data() {
        QTest::addColumn<QByteArray>("head");  // brightness code, backlight code, flashing
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("backlight");
        QTest::addColumn<bool>("flashing");
        QTest::newRow("minimum, off") << QByteArray("0,0,0") << QTime(12, 0) << 0 << false << false;
        QTest::newRow("50%, on, flashing") << QByteArray("2,1,1") << QTime(12, 0) << 2 << true << true;
        QTest::newRow("100%") << QByteArray("4,0,0") << QTime(3, 0) << 4 << false << false;
        // Automatic by time: the day level (3) from 06:00 to 20:00, the night level (1) outside; the
        // backlight off from 07:00 to 19:00 and on outside.
        QTest::newRow("auto by time, day") << QByteArray("5,2,0") << QTime(12, 0) << 3 << false << false;
        QTest::newRow("auto by time, night") << QByteArray("5,2,0") << QTime(21, 0) << 1 << true << false;
        QTest::newRow("auto by time, at the morning time")
            << QByteArray("5,2,0") << QTime(6, 0) << 3 << true << false;
        QTest::newRow("auto by time, just before")
            << QByteArray("5,2,0") << QTime(5, 59) << 1 << true << false;
    }
    void settingsShowOnTheRows() {
        QFETCH(QByteArray, head);
        QFETCH(QTime, now);
        QFETCH(int, level);
        QFETCH(bool, backlight);
        QFETCH(bool, flashing);
        const DisplayState s = displayStateOf(Fields(head + ',' + kTimes), now);
        QCOMPARE(s.level, level);
        QCOMPARE(s.backlight, backlight);
        QCOMPARE(s.flashing, flashing);
    }

    // By schedule the board shifts its stored times by the corrections, bytes above 127 being negative:
    // a morning correction of 226 (-30) moves 06:00 to 05:30.
    void byScheduleAppliesTheCorrections() {
        const QByteArrayList fields = Fields("6,3,0,360,1200,226,0,3,1,420,1140,0,60,1,1,10,0,1,1");
        QCOMPARE(displayStateOf(fields, QTime(5, 45)).level, 3);
        QCOMPARE(displayStateOf(fields, QTime(5, 15)).level, 1);
        QCOMPARE(displayStateOf(fields, QTime(19, 30)).backlight, false);  // on time moved to 20:00
        QCOMPARE(displayStateOf(fields, QTime(20, 0)).backlight, true);
    }

    // Dimmer levels draw the digits darker; the description names what the rows show.
    void brightnessAndDescription() {
        DisplayState s;
        double previous = 0;
        for (int level = 0; level <= 4; ++level) {
            s.level = level;
            QVERIFY(s.brightness() > previous);
            previous = s.brightness();
        }
        QCOMPARE(s.brightness(), 1.0);
        const DisplayState shown = displayStateOf(Fields("2,1,1," + kTimes), QTime(12, 0));
        QCOMPARE(shown.describe(), QString("brightness 50%, backlight on, flashing"));
        QCOMPARE(displayStateOf(Fields("5,0,0," + kTimes), QTime(12, 0)).describe(),
                 QString("brightness 75% (auto), backlight off"));
    }

    // A board placed at the top right of the screen, clear of the uploader's top left; kept on a small
    // screen.
    void windowPlace() {
        QCOMPARE(boardsim::windowPlace(QRect(0, 0, 1280, 800), QSize(300, 560)), QPoint(960, 20));
        QCOMPARE(boardsim::windowPlace(QRect(0, 0, 280, 500), QSize(300, 560)), QPoint(0, 0));
    }
};

QTEST_MAIN(Tst_Display_State)
#include "tst_display_state.moc"
