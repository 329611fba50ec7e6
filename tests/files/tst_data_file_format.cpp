/*
 * Tests for reading and writing the data file. Data_File_Lines always gives exactly ten lines:
 * short files are padded with kBlank, extra lines are dropped, and empty lines also become kBlank.
 * Data_File_Is_Text accepts empty, ASCII and 8-bit content but rejects UTF-16 and any NUL byte.
 * Data_File_Content writes ten CR LF lines that read back unchanged.
 */
#include <QTest>

#include "files/data_file_format.h"

class Tst_Data_File_Format : public QObject {
    Q_OBJECT

  private slots:
    void reads_ten_lines_data();
    void reads_ten_lines();
    void text_files_only();
    void writes_ten_lines();
};

namespace {
// Five spaces: what an empty or missing line reads as, so the result always has ten entries.
const QByteArray kBlank = "     ";
}

void Tst_Data_File_Format::reads_ten_lines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");

    const QByteArrayList values = {"1.50", "2.35", "0.99", "12.5", "000",
                                   "100",  "1.00", "999",  "0.01", "7.77"};
    // Both line ends are accepted, and the last line does not need an ending.
    QTest::newRow("ten lines, CR LF") << values.join("\r\n") + "\r\n" << values;
    QTest::newRow("ten lines, LF, no end at the end") << values.join('\n') << values;
    // The eleventh and twelfth lines are dropped; only the first ten count.
    QTest::newRow("twelve lines") << (values + QByteArrayList{"8.88", "9.99"}).join("\r\n") + "\r\n"
                                  << values;
    QTest::newRow("three lines") << QByteArray("1.50\r\n2.35\r\n0.99\r\n")
                                 << QByteArrayList{"1.50", "2.35", "0.99", kBlank, kBlank,
                                                   kBlank, kBlank, kBlank, kBlank, kBlank};
    QTest::newRow("empty lines inside")
        << QByteArray("1.50\r\n\r\n0.99\n\n12.5\r\n")
        << QByteArrayList{"1.50", kBlank, "0.99", kBlank, "12.5", kBlank, kBlank, kBlank, kBlank, kBlank};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList(10, kBlank);
    QTest::newRow("8-bit bytes kept")
        << QByteArray("\xE9\x80 x\r\n") << (QByteArrayList{"\xE9\x80 x"} + QByteArrayList(9, kBlank));
    // The byte-order mark is removed, which leaves the first line empty, so it reads as kBlank and
    // "2.65" stays second.
    QTest::newRow("UTF-8 byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBF\r\n2.65\r\n")
        << (QByteArrayList{kBlank, "2.65"} + QByteArrayList(8, kBlank));
    // A single comma in a line without a point is the decimal separator of a decimal-comma locale;
    // a comma beside a point, or one of two, is left for the fitting to drop.
    QTest::newRow("decimal comma")
        << QByteArray("2,65\r\n,5\r\n265,\r\n1,234.5\r\n2.6,5\r\n1,2,3\r\n2;65\r\n")
        << (QByteArrayList{"2.65", ".5", "265.", "1,234.5", "2.6,5", "1,2,3", "2;65"} +
            QByteArrayList(3, kBlank));
}

void Tst_Data_File_Format::reads_ten_lines() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    // The result is a fixed array of ten, so the expected list must always hold ten entries.
    const std::array<QByteArray, 10> read = Data_File_Lines(content);
    QCOMPARE(QByteArrayList(read.begin(), read.end()), lines);
}

void Tst_Data_File_Format::text_files_only() {
    QVERIFY(Data_File_Is_Text(QByteArray("2.65\r\n2.70\r\n")));
    QVERIFY(Data_File_Is_Text(QByteArray()));
    QVERIFY(Data_File_Is_Text(QByteArray("\xEF\xBB\xBF\xE9\xFF\r\n")));
    // "2.65" CR LF "2.70" CR LF as Notepad saves it in "Unicode", with and without its mark.
    const QByteArray utf16(
        QByteArrayLiteral("\xFF\xFE"
                          "2\0.\0"
                          "6\0"
                          "5\0\r\0\n\0"
                          "2\0.\0"
                          "7\0"
                          "0\0\r\0\n\0"));
    // UTF-16 is rejected whether or not it starts with its mark.
    QVERIFY(!Data_File_Is_Text(utf16));
    QVERIFY(!Data_File_Is_Text(utf16.mid(2)));
    // The length 7 is given explicitly so the trailing NUL stays in the array; one NUL after valid
    // text is enough to reject the file.
    QVERIFY(!Data_File_Is_Text(QByteArray("2.65\r\n\0", 7)));
}

void Tst_Data_File_Format::writes_ten_lines() {
    // The empty ninth value and the 8-bit tenth check how writing handles an empty line and a
    // character above ASCII.
    const std::array<QString, 10> values = {"1.50", "2.35", "0.99", "12.5", "000",
                                            "100",  "1.00", "999",  "",     QStringLiteral("\u00E9")};
    const QByteArray content = Data_File_Content(values);
    QCOMPARE(content,
             QByteArray("1.50\r\n2.35\r\n0.99\r\n12.5\r\n000\r\n100\r\n1.00\r\n999\r\n\r\n\xE9\r\n"));

    // Read back, every value comes again as it was written; the empty one as the blanks of an empty line.
    const std::array<QByteArray, 10> read = Data_File_Lines(content);
    // Every value reads back unchanged except the empty one, which reads back as kBlank.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(read[i], values[i].isEmpty() ? kBlank : values[i].toLatin1());
}

QTEST_APPLESS_MAIN(Tst_Data_File_Format)
#include "tst_data_file_format.moc"
