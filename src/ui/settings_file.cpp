// The settings file's sections "Settings" and "Tablo": every setting of the program but the
// controller's own, which keeps its section untouched here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "files/file_write.h"
#include "files/ini_codec.h"
#include "files/settings_keys.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/tablo_type.h"
#include "ui_tform1.h"
#include "ui_tform12.h"
#include "ui_tform2.h"

namespace {

const QByteArray kSettings = "Settings";
const QByteArray kTablo = "Tablo";

// Rows 1, 3, 5, 7, 9 are enabled by the boxes CheckBox1 .. CheckBox5, rows 2, 4, 6, 8, 10 by
// CheckBox1a .. CheckBox5a; the keys follow the boxes.
constexpr int kOddRows[] = {1, 3, 5, 7, 9};
constexpr int kEvenRows[] = {2, 4, 6, 8, 10};

const char* const kDefaultNames[] = {
    "PREMIUM", "EURO REGULAR", "REGULAR", "EURO DIESEL", "DIESEL", "SUPER", "", "", "", ""};
const char* const kDefaultCodes[] = {"USD", "EUR", "GBP", "RUR", "FRF"};

QString Settings_Path(const Program_Context& a) {
    return a.Program_Dir + QStringLiteral("Vevuvored_edizu.ini");
}

// Texts of the file are bytes in the system's encoding (UTF-8 on Linux, the ANSI code page on
// Windows): they are shown decoded, and written back encoded.
QString Text_Of(const QByteArray& bytes) {
    return QStringDecoder(QStringDecoder::System).decode(bytes);
}
QByteArray Bytes_Of(const QString& text) {
    return QStringEncoder(QStringEncoder::System).encode(text);
}

// The names and codes keep the bytes they were read with: a text that is not valid in the system's
// encoding would not survive decoding and encoding again. The holder control carries the bytes; they
// are written back as long as the control still shows what they decode to.
const char* const kFileBytes = "fileBytes";
QString Held_Text(QObject* holder, const QByteArray& bytes) {
    holder->setProperty(kFileBytes, bytes);
    return Text_Of(bytes);
}
QByteArray Held_Bytes(const QObject* holder, const QString& shown) {
    const QVariant held = holder->property(kFileBytes);
    if (held.isValid() && Text_Of(held.toByteArray()) == shown)
        return held.toByteArray();
    return Bytes_Of(shown);
}

// Puts a check box into a state and runs its handler once: through the box's own change signal
// when the state changes, directly when it does not.
template <class F>
void Set_And_Run(QCheckBox* box, bool checked, F handler) {
    if (box->isChecked() != checked)
        box->setChecked(checked);
    else
        handler();
}

}  // namespace

void TForm1::Save_Settings() {
    Program_Context& a = ctx();
    if (a.Starting || a.Settings_Loading)
        return;
    const QString path = Settings_Path(ctx());

    QByteArray old_bytes;
    QFile file(path);
    if (file.exists()) {
        // A file that is there but cannot be read is not overwritten: its other sections would be lost.
        if (!file.open(QIODevice::ReadOnly))
            throw Platform_Error(QStringLiteral("Unable to write to ") +
                                 QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        old_bytes = file.readAll();
        file.close();
    }
    Ini_Document ini = Ini_Document::Parse(old_bytes);
    ini.Erase_Section(kSettings);
    ini.Erase_Section(kTablo);

    Ui::TForm2* s = a.Form2->ui();
    TForm12* board = a.Form12;
    ini.Set_Text(kSettings, "Port_Number", Bytes_Of(a.settings.port_number));
    ini.Set_Boolean(kSettings, "Auto_Load", s->Auto_Load_Chb->isChecked());
    ini.Set_Integer(kSettings, "Auto_Load_Intvl", a.Auto_Load_Intvl);
    ini.Set_Boolean(kSettings, "Send_If_Changed", a.Send_If_Changed);
    ini.Set_Integer(kSettings, "Attempts", a.settings.attempts);
    ini.Set_Integer(kSettings, "Timeout_for_command", a.settings.timeout_ms);
    ini.Set_Boolean(kSettings, "Manage_Checksumms", s->CheckBox3->isChecked());

    ini.Set_Integer(kTablo, "Products", s->SpinEdit10->value());
    ini.Set_Integer(kTablo, "Valutas", board->ui()->SpinEdit1->value());
    ini.Set_Boolean(kTablo, "Show_B_L", s->CheckBox9->isChecked());
    ini.Set_Boolean(kTablo, "Show_Brig", s->TntCheckBox3->isChecked());
    for (int row : kOddRows)
        ini.Set_Boolean(kTablo, Row_Enable_Key(row), Row_Check(row)->isChecked());
    for (int row : kEvenRows)
        ini.Set_Boolean(kTablo, Row_Enable_Key(row), Row_Check(row)->isChecked());
    ini.Set_Boolean(kTablo, "Replys", s->CheckBox5->isChecked());
    for (int row = 1; row <= 10; ++row)
        ini.Set_Text(kTablo, "Name_" + QByteArray::number(row),
                     Held_Bytes(board->Name_Edit(row), board->Name_Edit(row)->text()));
    for (int i = 1; i <= 5; ++i)
        ini.Set_Text(kTablo, "VAL_" + QByteArray::number(i),
                     Held_Bytes(board->Currency_Box(i), board->Currency_Box(i)->currentText()));
    ini.Set_Integer(kTablo, "Board_type", board->ui()->RadioGroup2->itemIndex());
    ini.Set_Integer(kTablo, "Digits", a.Digit_Count);

    Write_File_Whole(path, ini.Serialize());
}

void TForm1::Load_Settings() {
    Program_Context& a = ctx();
    a.Settings_Loading = true;
    struct Loading_Scope {  // the flag never outlives the load, however it ends
        Program_Context& a;
        ~Loading_Scope() { a.Settings_Loading = false; }
    } loading{a};

    QByteArray bytes;
    QFile file(Settings_Path(ctx()));
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    const Ini_Document ini = Ini_Document::Parse(bytes);

    TForm2* settings = a.Form2;
    Ui::TForm2* s = settings->ui();
    TForm12* board = a.Form12;

    move(20, 20);
    a.Baud_Text = QStringLiteral("9600");
    a.Parity_Text = QStringLiteral("None");
    a.settings.port_number = Text_Of(ini.text(kSettings, "Port_Number").value_or("COM1"));
    s->Auto_Load_Chb->setChecked(false);
    a.Send_If_Changed = ini.boolean(kSettings, "Send_If_Changed").value_or(false);
    a.Auto_Load_Intvl = ini.integer(kSettings, "Auto_Load_Intvl").value_or(5000);
    // The exchange needs at least one attempt and a time-out it can wait for: a hand-edited value
    // is held to what the settings dialog offers.
    // Taken as they stand, except what no exchange can run with: fewer than one attempt, or a
    // time-out of zero or less.
    a.settings.attempts = Stored_Attempts(ini);
    a.settings.timeout_ms = Stored_Timeout(ini);
    s->CheckBox3->setChecked(true);

    s->SpinEdit10->setValue(qBound(1, ini.integer(kTablo, "Products").value_or(10), 10));
    board->ui()->SpinEdit1->setValue(qBound(1, ini.integer(kTablo, "Valutas").value_or(5), 5));
    Set_And_Run(s->CheckBox9, true, [settings] { settings->CheckBox9Click(); });
    Set_And_Run(s->TntCheckBox3, true, [settings] { settings->TntCheckBox3Click(); });
    for (int row : kOddRows)
        Row_Check(row)->setChecked(
            ini.boolean(kTablo, Row_Enable_Key(row)).value_or(Row_Enable_Default(row)));
    for (int row : kEvenRows)
        Row_Check(row)->setChecked(
            ini.boolean(kTablo, Row_Enable_Key(row)).value_or(Row_Enable_Default(row)));
    s->CheckBox5->setChecked(false);

    for (int row = 1; row <= 10; ++row)
        board->Name_Edit(row)->setText(
            Held_Text(board->Name_Edit(row),
                      ini.text(kTablo, "Name_" + QByteArray::number(row)).value_or(kDefaultNames[row - 1])));
    for (int i = 1; i <= 5; ++i)
        board->Currency_Box(i)->setCurrentText(
            Held_Text(board->Currency_Box(i),
                      ini.text(kTablo, "VAL_" + QByteArray::number(i)).value_or(kDefaultCodes[i - 1])));
    for (int row = 1; row <= 10; ++row)
        Set_Row_Name(row, board->Name_Edit(row)->text());

    settings->CheckBox5Click();
    board->ui()->RadioGroup2->setItemIndex(1);
    s->SpinEdit3->setValue(3);
    a.Digit_Count = 3;

    for (int row : kOddRows)
        Apply_Row_Enable(row);
    for (int row : kEvenRows)
        Apply_Row_Enable(row);
    board->RadioGroup2Click();
    // A data file that cannot be written is reported on its own; the rest of the load goes on.
    Run_Handler(ctx().notices, [this] { Load1Click(); });
    a.Form2->RadioGroup4Click();
    a.Settings_Loading = false;
}
