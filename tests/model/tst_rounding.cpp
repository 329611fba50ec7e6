/*
 * Checks Round_Half_Even on a table of value and divisor pairs: the quotient is rounded to the
 * nearest integer, and an exact half goes to the even neighbour. Negative values, odd divisors and
 * the ends of the int range each have rows of their own.
 */
#include <QTest>
#include <limits>

#include "model/rounding.h"

class Tst_Rounding : public QObject {
    Q_OBJECT

  private slots:
    void rounds_half_to_even_data();
    void rounds_half_to_even();
};

void Tst_Rounding::rounds_half_to_even_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("rounded");

    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    QTest::newRow("exact") << 3000 << 1000 << 3;
    QTest::newRow("below half") << 1499 << 1000 << 1;
    QTest::newRow("above half") << 1501 << 1000 << 2;
    // 2500/1000 is 2.5, which goes down to the even 2; 3500/1000 below is 3.5 and goes up to 4.
    QTest::newRow("half to even, down") << 2500 << 1000 << 2;
    QTest::newRow("half to even, up") << 3500 << 1000 << 4;
    QTest::newRow("half of zero") << 500 << 1000 << 0;
    QTest::newRow("zero") << 0 << 100 << 0;
    QTest::newRow("tenths, half up to even") << 150 << 100 << 2;
    QTest::newRow("tenths, half down to even") << 250 << 100 << 2;
    // 5/3 is 1.67; an odd divisor can never leave an exact half, so this is plain nearest
    // rounding.
    QTest::newRow("odd divisor has no half") << 5 << 3 << 2;
    QTest::newRow("progress step: 10 ms of 1000 in thousandths") << 10000 << 1000 << 10;
    QTest::newRow("progress step: 10 ms of 4000") << 10000 << 4000 << 2;  // 2.5
    QTest::newRow("progress step: 10 ms of 6000") << 10000 << 6000 << 2;  // 1.67
    QTest::newRow("negative below half") << -1499 << 1000 << -1;
    QTest::newRow("negative half to even") << -2500 << 1000 << -2;
    // -1500/1000 is -1.5; of its neighbours -1 and -2 the even one is -2.
    QTest::newRow("negative half to even, odd floor") << -1500 << 1000 << -2;
    QTest::newRow("negative half of zero") << -500 << 1000 << 0;
    // At the int limits the expected result is the true quotient rounded, 2147483.647 going up to
    // 2147484.
    QTest::newRow("largest value") << kMax << 1000 << 2147484;    // 2147483.647
    QTest::newRow("smallest value") << kMin << 1000 << -2147484;  // -2147483.648
    QTest::newRow("divisor 1") << kMin << 1 << kMin;
    QTest::newRow("largest divisor, just below one") << kMax - 1 << kMax << 1;
    // (kMax - 1) / 2 over kMax - 1 is exactly one half, which goes to the even 0.
    QTest::newRow("large even divisor, half") << (kMax - 1) / 2 << kMax - 1 << 0;
}

void Tst_Rounding::rounds_half_to_even() {
    QFETCH(int, value);
    QFETCH(int, divisor);
    QFETCH(int, rounded);
    QCOMPARE(Round_Half_Even(value, divisor), rounded);
}

QTEST_APPLESS_MAIN(Tst_Rounding)
#include "tst_rounding.moc"
