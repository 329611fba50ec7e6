// The fonts the windows are laid out with come with the program: each bundled face registers, draws
// every Georgian letter the windows show, and is the face a form's font resolves to, so that a text
// takes the same room on every system (Wine has no Georgian font of its own).
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>

#include "app/program.h"
#include "ui/bundled_fonts.h"

namespace {
// Every Georgian letter of the Mkhedruli alphabet (U+10D0..U+10F0), which the captions draw from.
QString Georgian_Alphabet() {
    QString letters;
    for (char16_t c = 0x10D0; c <= 0x10F0; ++c)
        letters += QChar(c);
    return letters;
}
}  // namespace

class Tst_Bundled_Fonts : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { Init_Application(); }

    void every_face_registers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("sans") << ":/fonts/DejaVuSans.ttf"
                              << "DejaVu Sans" << int(QFont::Normal);
        QTest::newRow("sans bold") << ":/fonts/DejaVuSans-Bold.ttf"
                                   << "DejaVu Sans" << int(QFont::Bold);
        QTest::newRow("condensed") << ":/fonts/DejaVuSansCondensed.ttf"
                                   << "DejaVu Sans Condensed" << int(QFont::Normal);
        QTest::newRow("condensed bold") << ":/fonts/DejaVuSansCondensed-Bold.ttf"
                                        << "DejaVu Sans Condensed" << int(QFont::Bold);
    }
    void every_face_registers() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(int, weight);
        const QList<Bundled_Font> fonts = Load_Bundled_Fonts();
        const auto it =
            std::find_if(fonts.begin(), fonts.end(), [&](const Bundled_Font& f) { return f.file == file; });
        QVERIFY2(it != fonts.end(), qPrintable(file + " is not bundled"));
        QVERIFY2(it->id >= 0, qPrintable(file + " did not register"));
        QVERIFY2(it->families.contains(family), qPrintable(it->families.join(", ")));

        // Its own bytes draw the whole alphabet.
        QFile data(file);
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QRawFont raw(data.readAll(), 12);
        QVERIFY(raw.isValid());
        for (QChar c : Georgian_Alphabet())
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString::number(c.unicode(), 16)));

        // A form's font of that family and weight resolves to it.
        QFont font(family, 16);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), weight == QFont::Bold);
        QVERIFY(QFontMetrics(font).inFontUcs4(0x10D0));
    }

    // Where a form names no font, its texts are in DejaVu Sans at 9 points on every system.
    void windows_font_where_a_form_names_none() {
        const QFont font = QApplication::font();
        QCOMPARE(QFontInfo(font).family(), QString("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 9);
        for (QChar c : Georgian_Alphabet())
            QVERIFY(QFontMetrics(font).inFont(c));
    }
};

QTEST_MAIN(Tst_Bundled_Fonts)
#include "tst_bundled_fonts.moc"
