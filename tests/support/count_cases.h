#pragma once

#include <QByteArray>
#include <QTest>

// The counts of rows ("Products", 1..10) and currencies ("Valutas", 1..5) as a settings file may hold
// them, and what a load makes of them: a count outside its range is held to it, a text that is not a
// whole number gives the default. Adds the columns "products" and "valutas" (the file's texts),
// "rows" and "currencies" (the counts loaded) and one row a case, to the current test's data.
inline void Add_Count_Cases() {
    QTest::addColumn<QByteArray>("products");
    QTest::addColumn<QByteArray>("valutas");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currencies");
    QTest::newRow("zero") << QByteArray("0") << QByteArray("0") << 1 << 1;
    QTest::newRow("above the range") << QByteArray("25") << QByteArray("9") << 10 << 5;
    QTest::newRow("negative") << QByteArray("-3") << QByteArray("-1") << 1 << 1;
    QTest::newRow("inside") << QByteArray("4") << QByteArray("3") << 4 << 3;
    QTest::newRow("not a number") << QByteArray("six") << QByteArray("2.5") << 10 << 5;
    QTest::newRow("too large for an integer") << QByteArray("99999999999") << QByteArray("+2") << 10 << 5;
}
