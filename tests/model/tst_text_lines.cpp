/*
 * Checks For_Each_Text_Line, which walks a byte buffer line by line and hands the visitor each
 * line's text and the bytes that ended it. CR LF, a lone LF and a lone CR each end one line, empty
 * lines are kept, and a last line without an end gets an empty end. The visitor may return
 * nothing, or a bool where false stops the walk after that line.
 */
#include <QTest>

#include "model/text_lines.h"

class Tst_Text_Lines : public QObject {
    Q_OBJECT

  private slots:
    void splits_lines_data();
    void splits_lines();
    void a_visit_can_end_the_walk();
};

void Tst_Text_Lines::splits_lines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("ends");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"}
                           << QByteArrayList{"\r\n", "\r\n"};
    QTest::newRow("LF, last line without end")
        << QByteArray("a\nb") << QByteArrayList{"a", "b"} << QByteArrayList{"\n", ""};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"} << QByteArrayList{"\r", "\r"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\nb\r\n") << QByteArrayList{"a", "", "", "b"}
                                      << QByteArrayList{"\r\n", "\r\n", "\n", "\r\n"};
    // The lone CR ends "a", then the CR LF ends an empty line of its own.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"}
                                     << QByteArrayList{"\r", "\r\n", ""};
    // Only CR followed by LF is one end, so LF then CR ends two lines.
    QTest::newRow("LF then CR is two ends")
        << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"} << QByteArrayList{"\n", "\r", ""};
    QTest::newRow("LF lines, then CR and CR LF lines")
        << QByteArray("a\nb\nc\rd\r\n\ne") << QByteArrayList{"a", "b", "c", "d", "", "e"}
        << QByteArrayList{"\n", "\n", "\r", "\r\n", "\n", ""};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QByteArrayList{""} << QByteArrayList{"\r\n"};
    // An empty buffer never calls the visitor.
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << QByteArrayList{};
}

void Tst_Text_Lines::splits_lines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, ends);
    QByteArrayList texts;
    QByteArrayList seen_ends;
    For_Each_Text_Line(bytes, [&](QByteArrayView text, QByteArrayView end) {
        texts.append(text.toByteArray());
        seen_ends.append(end.toByteArray());
    });
    QCOMPARE(texts, lines);
    QCOMPARE(seen_ends, ends);
}

void Tst_Text_Lines::a_visit_can_end_the_walk() {
    QByteArrayList texts;
    // Returning false on "b" stops the walk, so "c" and "d" are never visited.
    For_Each_Text_Line(QByteArrayView("a\nb\r\nc\rd"), [&](QByteArrayView text, QByteArrayView) {
        texts.append(text.toByteArray());
        return text != "b";
    });
    QCOMPARE(texts, (QByteArrayList{"a", "b"}));
}

QTEST_APPLESS_MAIN(Tst_Text_Lines)
#include "tst_text_lines.moc"
