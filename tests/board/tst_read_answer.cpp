/*
 * Checks Parse_Read_Fields and Settings_Fields_Usable on board answers built from one 32-field
 * example. Parse_Read_Fields writes fields 1..32 of a Board_Field_Array from a "READ=" line and
 * returns Valid or Bad. On Bad, the fields written before the fault keep their new text.
 * Settings_Fields_Usable then judges the settings fields by their ranges. Answer_Of frames the
 * example as the board sends it, and Filled_With pre-marks the array so a test can tell written
 * slots from untouched ones.
 */
#include <QTest>

#include "board/framing.h"
#include "board/read_answer.h"

Q_DECLARE_METATYPE(Answer_Grammar)

class Tst_Read_Answer : public QObject {
    Q_OBJECT

  private slots:
    void takes_the_fields_of_a_valid_answer();
    void grammar_data();
    void grammar();
    void keeps_the_fields_stored_before_a_fault_data();
    void keeps_the_fields_stored_before_a_fault();
    void settings_fields_usable_data();
    void settings_fields_usable();
};

namespace {

// A board answer as it comes in: ten rows, three event fields, the 19 controller settings.
QByteArrayList Board_Fields() {
    // Each value is one to six characters the grammar allows, and the settings lie within the
    // ranges checked below, so the untouched answer passes both functions.
    return {"1.50", "2.35", "0.99", "12.5", "000",  "100", "1.00", "999", "000", "000",   // rows
            "0",    "0",    "0",                                                          // events
            "3",    "3",    "1",    "360",  "1230", "250", "5",    "4",   "1",   "1380",  // settings
            "420",  "0",    "0",    "1",    "1",    "10",  "0",    "1",   "1"};
}

// "READ=" and the fields, each followed by ",", then the checksum part.
QByteArray Answer_Of(const QByteArrayList& fields) {
    QByteArray body = "READ=";
    for (const QByteArray& field : fields)
        body += field + ',';
    // Frame_Command supplies the checksum, so the tests use the sender's own sum rather than
    // computing one.
    const QByteArray framed = Frame_Command(body);
    return framed.left(framed.size() - 2);  // the line as received, without CR LF
}

// Every slot, index 0 included, gets the same text, so a test can see which slots the parser
// wrote.
Board_Field_Array Filled_With(const QByteArray& text) {
    Board_Field_Array fields;
    fields.fill(text);
    return fields;
}

}  // namespace

void Tst_Read_Answer::takes_the_fields_of_a_valid_answer() {
    const QByteArrayList expected = Board_Fields();
    // Ten rows, three events and nineteen settings make 32.
    QCOMPARE(expected.size(), 32);
    Board_Field_Array fields = Filled_With("old");
    QCOMPARE(Parse_Read_Fields(Answer_Of(expected), fields), Answer_Grammar::Valid);
    for (int i = 1; i <= 32; ++i)
        QCOMPARE(fields[i], expected.at(i - 1));
    // The array counts from 1: slot 0 is never written.
    QCOMPARE(fields[0], QByteArray("old"));
}

void Tst_Read_Answer::grammar_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Answer_Grammar>("grammar");

    QByteArrayList fields = Board_Fields();
    // A minus sign, a point and six characters each pass; the grammar looks at the characters, not
    // at the number they make.
    fields[0] = "-1.5";
    fields[1] = "123456";
    fields[2] = ".";
    QTest::newRow("signs, points, six characters") << Answer_Of(fields) << Answer_Grammar::Valid;

    // Parsing stops after field 32, so whatever follows it is not checked.
    QTest::newRow("a 33rd field is not looked at")
        << Answer_Of(Board_Fields() << "x") << Answer_Grammar::Valid;

    fields = Board_Fields();
    fields[1] = "1a";
    QTest::newRow("letter in a field") << Answer_Of(fields) << Answer_Grammar::Bad;
    fields[1] = "1 ";
    QTest::newRow("blank in a field") << Answer_Of(fields) << Answer_Grammar::Bad;
    fields[1] = "";
    QTest::newRow("empty field") << Answer_Of(fields) << Answer_Grammar::Bad;
    fields = Board_Fields();
    fields[30] = "1234567";
    // The six-character limit holds for settings fields as well as rows.
    QTest::newRow("seven characters in field 31") << Answer_Of(fields) << Answer_Grammar::Bad;

    QTest::newRow("31 fields") << Answer_Of(Board_Fields().mid(0, 31)) << Answer_Grammar::Bad;
    // With no fields, the checksum part stands as field 1 and breaks the grammar.
    QTest::newRow("no fields") << QByteArray("READ=;345;") << Answer_Grammar::Bad;
    QTest::newRow("READ alone") << QByteArray("READ") << Answer_Grammar::Bad;
    // Without a checksum part the text runs out before field 32: nothing stands for fields 3 to 32.
    QTest::newRow("text ends after two fields") << QByteArray("READ=1,2,") << Answer_Grammar::Bad;
}

void Tst_Read_Answer::grammar() {
    QFETCH(QByteArray, line);
    QFETCH(Answer_Grammar, grammar);
    Board_Field_Array fields;
    QCOMPARE(Parse_Read_Fields(line, fields), grammar);
}

void Tst_Read_Answer::keeps_the_fields_stored_before_a_fault_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("stored");       // fields 1..stored hold the answer's fields
    QTest::addColumn<QByteArray>("last");  // what field stored+1 holds afterwards

    QByteArrayList fields = Board_Fields();
    fields[2] = "1234567";
    // The seven-character field is not written: field 3 keeps its old text and nothing after it is
    // touched.
    QTest::newRow("seven digits in field 3") << Answer_Of(fields) << 2 << QByteArray("old");
    fields[2] = "";
    // An empty field is not written either.
    QTest::newRow("empty field 3") << Answer_Of(fields) << 2 << QByteArray("old");

    // With one field short, the checksum part (";" sum ";", six characters here) becomes field 32.
    const QByteArray short_answer = Answer_Of(Board_Fields().mid(0, 31));
    const QByteArray checksum_part = short_answer.mid(short_answer.indexOf(';'));
    // Six characters fit the field limit, so the checksum part is stored as field 32 before its
    // semicolons make the line Bad.
    QCOMPARE(checksum_part.size(), 6);
    QTest::newRow("31 fields") << short_answer << 31 << checksum_part;
}

void Tst_Read_Answer::keeps_the_fields_stored_before_a_fault() {
    QFETCH(QByteArray, line);
    QFETCH(int, stored);
    QFETCH(QByteArray, last);

    Board_Field_Array fields = Filled_With("old");
    QCOMPARE(Parse_Read_Fields(line, fields), Answer_Grammar::Bad);
    const QByteArrayList expected = Board_Fields();
    for (int i = 1; i <= stored; ++i)
        QCOMPARE(fields[i], expected.at(i - 1));
    QCOMPARE(fields[stored + 1], last);
    // Nothing after the fault is written, because the parser stops at the first bad field.
    for (int i = stored + 2; i <= 32; ++i)
        QCOMPARE(fields[i], QByteArray("old"));
}

void Tst_Read_Answer::settings_fields_usable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("usable");

    // Only the settings fields (indexes 14..32) are judged here; row field 5 may hold anything.
    QTest::newRow("row field is not checked") << 5 << QByteArray("-.-") << true;
    QTest::newRow("brightness code, any integer") << 14 << QByteArray("9") << true;
    QTest::newRow("backlight code, negative") << 15 << QByteArray("-3") << true;
    // Codes take any integer that fits in an int; eleven digits overflow it and fail.
    QTest::newRow("brightness code too big for an int") << 14 << QByteArray("99999999999") << false;
    QTest::newRow("timer used, any integer") << 27 << QByteArray("7") << true;
    QTest::newRow("leading zeros") << 17 << QByteArray("0605") << true;

    // A value must be an optional minus followed by digits, so a lone minus, a point, empty text
    // and a plus sign all fail.
    QTest::newRow("lone minus") << 16 << QByteArray("-") << false;
    QTest::newRow("point") << 21 << QByteArray("1.5") << false;
    QTest::newRow("empty") << 28 << QByteArray() << false;
    QTest::newRow("plus sign") << 30 << QByteArray("+1") << false;

    // Bounded fields: minutes of the day 0..1439, correction bytes 0..255, two-state flags 0 or 1,
    // section at most 10; level 4 passes and 7 fails.
    QTest::newRow("flash 1") << 16 << QByteArray("1") << true;
    QTest::newRow("flash 2") << 16 << QByteArray("2") << false;
    QTest::newRow("morning 1439") << 17 << QByteArray("1439") << true;
    QTest::newRow("evening 1440") << 18 << QByteArray("1440") << false;
    QTest::newRow("off time -1") << 23 << QByteArray("-1") << false;
    QTest::newRow("on time 1440") << 24 << QByteArray("1440") << false;
    QTest::newRow("morning correction 255") << 19 << QByteArray("255") << true;
    QTest::newRow("evening correction 256") << 20 << QByteArray("256") << false;
    QTest::newRow("off correction -1") << 25 << QByteArray("-1") << false;
    QTest::newRow("on correction 300") << 26 << QByteArray("300") << false;
    QTest::newRow("morning level 4") << 21 << QByteArray("4") << true;
    QTest::newRow("evening level 7") << 22 << QByteArray("7") << false;
    QTest::newRow("temperature sensor 2") << 28 << QByteArray("2") << false;
    QTest::newRow("section 10") << 29 << QByteArray("10") << true;
    QTest::newRow("section 11") << 29 << QByteArray("11") << false;
    QTest::newRow("events 2") << 30 << QByteArray("2") << false;
    QTest::newRow("inverse -1") << 31 << QByteArray("-1") << false;
    QTest::newRow("controlled by 2") << 32 << QByteArray("2") << false;
}

void Tst_Read_Answer::settings_fields_usable() {
    QFETCH(int, index);
    QFETCH(QByteArray, text);
    QFETCH(bool, usable);

    Board_Field_Array fields;
    // The check starts from a valid answer whose settings pass, so only the one changed field can
    // alter the result.
    QCOMPARE(Parse_Read_Fields(Answer_Of(Board_Fields()), fields), Answer_Grammar::Valid);
    QVERIFY(Settings_Fields_Usable(fields));
    fields[index] = text;
    QCOMPARE(Settings_Fields_Usable(fields), usable);
}

QTEST_APPLESS_MAIN(Tst_Read_Answer)
#include "tst_read_answer.moc"
