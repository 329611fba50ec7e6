/*
 * Drives Fit_Value through a table of edits to a value field with a fixed digit count. Each row
 * gives the text after a keystroke or paste, the text before it, the key that caused it, the digit
 * count and the caret, and names the text and caret Fit_Value must return. The rows are grouped by
 * the rule they pin down: filling with zeros and cutting on the right, a typed point replacing the
 * old one, and other characters being removed while the caret moves back. The single test slot
 * compares both members of the returned Fit_Result for every row.
 */
#include <QTest>

#include "model/fit_value.h"

class Tst_Fit_Value : public QObject {
    Q_OBJECT

  private slots:
    void fits_text_and_moves_caret_data();
    void fits_text_and_moves_caret();
};

namespace {
const QString kPaste = QStringLiteral("\x16");  // the character the paste shortcut delivers
const QString kBackspace = QStringLiteral("\b");
}  // namespace

void Tst_Fit_Value::fits_text_and_moves_caret_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("last_key");
    QTest::addColumn<int>("digit_count");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<int>("fitted_caret");

    // Typing over a value: read from the left, filled with zeros on the right, cut on the right.
    QTest::newRow("all selected, 2 typed") << "2"
                                           << "1.00"
                                           << "2" << 3 << 1 << "200" << 1;
    QTest::newRow("zeros selected, 5 typed") << "15"
                                             << "100"
                                             << "5" << 3 << 2 << "150" << 2;
    QTest::newRow("last digits selected, 5 typed") << "1.5"
                                                   << "1.00"
                                                   << "5" << 3 << 3 << "1.50" << 3;
    // The point is not counted as a digit, so "1.855" holds four digits and loses the last one;
    // the caret stays at 5, one past the end of the four-character result.
    QTest::newRow("fourth digit at the end") << "1.855"
                                             << "1.85"
                                             << "5" << 3 << 5 << "1.85" << 5;
    QTest::newRow("1 typed in front") << "11.85"
                                      << "1.85"
                                      << "1" << 3 << 1 << "11.8" << 1;
    // Three digits are reached before the point, so everything after them goes and the point is
    // left as the last character; caret 6 stays, beyond the fitted length of 4.
    QTest::newRow("board value cut after its point") << "123.40"
                                                     << "1.00"
                                                     << "0" << 3 << 6 << "123." << 6;
    // A paste is cut the same way as typing: 12345 keeps its first three digits and the caret is
    // not moved.
    QTest::newRow("five digits pasted") << "12345"
                                        << "1.00" << kPaste << 3 << 5 << "123" << 5;

    // A typed point replaces the old one; the removal in the first step leaves the caret alone.
    QTest::newRow("point after the 5") << "1.5.0"
                                       << "1.50"
                                       << "." << 3 << 4 << "15.0" << 4;
    // With the typed point at the front, the result "150" has no point at all and the caret goes
    // from 1 to 0.
    QTest::newRow("point in front of the 1") << ".1.50"
                                             << "1.50"
                                             << "." << 3 << 1 << "150" << 0;
    QTest::newRow("point at the end") << "1.50."
                                      << "1.50"
                                      << "." << 3 << 5 << "150" << 5;
    QTest::newRow("point right after the point") << "1..50"
                                                 << "1.50"
                                                 << "." << 3 << 3 << "1.50" << 3;
    // Removing the old point at index 1 leaves "10.000", and cutting to three digits gives "10.0".
    QTest::newRow("point in the start text") << "1.0.000"
                                             << "1.0000"
                                             << "." << 3 << 4 << "10.0" << 4;
    // With an empty previous text the result is "1.00", which is "1.0000" cut to three digits, the
    // text with the later point removed.
    QTest::newRow("point in the start text, no previous") << "1.0.000"
                                                          << ""
                                                          << "." << 3 << 4 << "1.00" << 4;
    // With "100" as the previous text, the point typed at the end is kept and the single digit is
    // filled to "1.0".
    QTest::newRow("lone point at the end is no point") << "1."
                                                       << "100"
                                                       << "." << 3 << 2 << "1.0" << 2;
    // The same two points pasted rather than typed: the second point is dropped by the filter instead.
    QTest::newRow("two points pasted") << "1.5.0"
                                       << "1.50" << kPaste << 3 << 5 << "1.50" << 4;

    // Everything that is not a digit or a point goes, and each removal takes the caret back by one.
    QTest::newRow("minus in front") << "-1.50"
                                    << "1.50"
                                    << "-" << 3 << 1 << "1.50" << 0;
    // The comma goes and the caret drops from 2 to 1; the three remaining digits already fill the
    // field.
    QTest::newRow("comma after the 1") << "1,85"
                                       << "185"
                                       << "," << 3 << 2 << "185" << 1;
    QTest::newRow("letter typed in the middle") << "1x.50"
                                                << "1.50"
                                                << "x" << 3 << 2 << "1.50" << 1;
    // Three removals take caret 3 to 0, and with no digit left the field is filled with zeros to
    // "000".
    QTest::newRow("letters pasted over everything") << "abc"
                                                    << "000" << kPaste << 3 << 3 << "000" << 0;
    QTest::newRow("everything deleted") << ""
                                        << "1.50" << kBackspace << 3 << 0 << "000" << 0;
    // Caret 0 minus the two removed letters gives -2: the expected caret is not held at zero.
    QTest::newRow("removals beyond the caret") << "ab1"
                                               << "1.00" << kPaste << 3 << 0 << "100" << -2;
    // Five spaces removed from caret 0 give -5, and an empty last_key still leads to the same
    // filtering and zero fill.
    QTest::newRow("empty data file line") << "     "
                                          << "1.50"
                                          << "" << 3 << 0 << "000" << -5;

    QTest::newRow("five digits, start text") << "1.0000"
                                             << ""
                                             << "" << 5 << 0 << "1.0000" << 0;
    // With digit_count 5, "1.23" holds three digits and gets two zeros on the right.
    QTest::newRow("five digits, filled") << "1.23"
                                         << ""
                                         << "" << 5 << 4 << "1.2300" << 4;
    QTest::newRow("five digits, no point") << "12"
                                           << ""
                                           << "" << 5 << 2 << "12000" << 2;
}

void Tst_Fit_Value::fits_text_and_moves_caret() {
    QFETCH(QString, text);
    QFETCH(QString, previous);
    QFETCH(QString, last_key);
    QFETCH(int, digit_count);
    QFETCH(int, caret);
    QFETCH(QString, fitted);
    QFETCH(int, fitted_caret);

    const Fit_Result result = Fit_Value(text, previous, last_key, digit_count, caret);
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.caret, fitted_caret);
}

QTEST_APPLESS_MAIN(Tst_Fit_Value)
#include "tst_fit_value.moc"
