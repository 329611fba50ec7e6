// What a screen reader says of the controls: every price edit by its row's product name (the name label
// is its buddy), every row's enable box by what it switches, and the settings dialog's boxes by their
// labels. The names on the screen stay as they were.
#include <QAccessible>
#include <QImage>
#include <QTest>

#include "fixtures.h"
#include "ui/program_context.h"
#include "ui/tablo_type.h"
#include "ui_tform1.h"
#include "ui_tform2.h"

namespace {

QString Spoken_Name(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

QAccessible::Role Role_Of(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->role() : QAccessible::NoRole;
}

// The controls that the accessibility interface gives as labelling w.
QList<QObject*> Labelled_By(QWidget* w) {
    QList<QObject*> labels;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
        for (const auto& relation : iface->relations(QAccessible::Label))
            labels << relation.first->object();
    return labels;
}

}  // namespace

class Tst_Accessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<Program_Fixture> fx;
    TForm1* form() const { return fx->form1(); }

    // Gives the rows new product names as the settings dialog's "Close" does.
    void Name_Rows(const QStringList& names) {
        for (int row = 1; row <= names.size(); ++row)
            fx->program->Form12->Name_Edit(row)->setText(names[row - 1]);
        fx->program->Form2->Btn_OK_Click();
    }

  private slots:
    void init() {
        fx = std::make_unique<Program_Fixture>(true);
        fx->start();
    }
    void cleanup() { fx.reset(); }

    // Each price edit is an editable text named by its row's label, which the interface also gives as
    // its label; each enable box is named after its row.
    void rowsAreNamedByTheirProducts() {
        const QStringList names = {"PREMIUM", "EURO REGULAR", "REGULAR", "EURO DIESEL", "DIESEL", "SUPER"};
        for (int row = 1; row <= 10; ++row) {
            QLineEdit* edit = form()->Edit(row);
            const QString name = row <= names.size() ? names[row - 1] : QString("Row %1").arg(row);
            QCOMPARE(Role_Of(edit), QAccessible::EditableText);
            QCOMPARE(Spoken_Name(edit), name);
            QVERIFY(Labelled_By(edit).contains(form()->Name_Label(row)));
            QCOMPARE(Role_Of(form()->Row_Check(row)), QAccessible::CheckBox);
            const QString box = row <= names.size() ? "Send " + name : QString("Send row %1").arg(row);
            QCOMPARE(Spoken_Name(form()->Row_Check(row)), box);
        }
        // A renamed row is spoken by its new name, the box's as well.
        Name_Rows({"ბენზინი", "GAS"});
        QCOMPARE(Spoken_Name(form()->Edit(1)), QString("ბენზინი"));
        QCOMPARE(Spoken_Name(form()->Edit(2)), QString("GAS"));
        QCOMPARE(Spoken_Name(form()->Row_Check(2)), QString("Send GAS"));
    }

    // The settings dialog's boxes: the time-out by its two labels (not by its group's title), the number
    // of attempts and the product count by their labels.
    void settingsBoxesAreNamedByTheirLabels() {
        Ui::TForm2* ui = fx->program->Form2->ui();
        QCOMPARE(Spoken_Name(ui->SpinEdit5), QString("Timeout (x100 mSec)"));
        QCOMPARE(Spoken_Name(ui->SpinEdit4), QString("მცდელობების რაოდენობა"));
        QCOMPARE(Spoken_Name(ui->SpinEdit10), QString("პროდუქტების რაოდენობა"));
        QVERIFY(Labelled_By(ui->SpinEdit10).contains(ui->TntLabel2));
    }

    // A name with an "&" shows as written, drawn the same as a label that is nobody's buddy, and makes
    // no shortcut; it is spoken as written.
    void anAmpersandShowsAsWritten() {
        form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
        Name_Rows({"A&B"});
        QLabel* label = form()->Name_Label(1);
        QLabel plain(label->parentWidget());
        plain.setFont(label->font());
        plain.setStyleSheet(label->styleSheet());
        plain.setTextFormat(Qt::PlainText);
        plain.setText("A&B");
        plain.setGeometry(QRect(QPoint(10, 400), label->size()));
        plain.show();
        const QImage drawn = label->grab().toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, plain.grab().toImage());
        QCOMPARE(label->size(), plain.sizeHint());
        QCOMPARE(Spoken_Name(form()->Edit(1)), QString("A&B"));
    }
};

QTEST_MAIN(Tst_Accessibility)
#include "tst_accessibility.moc"
