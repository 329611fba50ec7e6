// The settings file's three sections as Program_Settings: what a load takes, and the bytes a save
// writes, which are the bytes the program has always written.
#include <QTest>

#include "count_cases.h"
#include "files/settings_codec.h"

class Tst_Settings_Codec : public QObject {
    Q_OBJECT

  private slots:
    void load_and_save_keep_a_saved_file_data();
    void load_and_save_keep_a_saved_file();
    void save_writes_these_bytes_data();
    void save_writes_these_bytes();
    void load_takes_defaults_and_fixed_values();
    void counts_are_held_to_their_range_data();
    void counts_are_held_to_their_range();
    void controller_load_data();
    void controller_load();
    void names_keep_their_bytes_until_changed();
};

namespace {

// Lines ending in CR LF, as a save writes them.
QByteArray Lines(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The two sections as a save writes them for a program started without a settings file.
const QByteArray kDefault_Sections = Lines({"[Settings]",
                                            "Port_Number=COM1",
                                            "Auto_Load=0",
                                            "Auto_Load_Intvl=5000",
                                            "Send_If_Changed=0",
                                            "Attempts=1",
                                            "Timeout_for_command=1000",
                                            "Manage_Checksumms=1",
                                            "[Tablo]",
                                            "Products=10",
                                            "Valutas=5",
                                            "Show_B_L=1",
                                            "Show_Brig=1",
                                            "1st_Currency=1",
                                            "2st_Currency=1",
                                            "3st_Currency=1",
                                            "4st_Currency=1",
                                            "5st_Currency=0",
                                            "1a_st_Currency=1",
                                            "2a_st_Currency=1",
                                            "3a_st_Currency=1",
                                            "4a_st_Currency=1",
                                            "5a_st_Currency=0",
                                            "Replys=0",
                                            "Name_1=PREMIUM",
                                            "Name_2=EURO REGULAR",
                                            "Name_3=REGULAR",
                                            "Name_4=EURO DIESEL",
                                            "Name_5=DIESEL",
                                            "Name_6=SUPER",
                                            "Name_7=",
                                            "Name_8=",
                                            "Name_9=",
                                            "Name_10=",
                                            "VAL_1=USD",
                                            "VAL_2=EUR",
                                            "VAL_3=GBP",
                                            "VAL_4=RUR",
                                            "VAL_5=FRF",
                                            "Board_type=1",
                                            "Digits=3"});

// A controller section as a save after a load from the file leaves it: every mode nothing chosen.
const QByteArray kController_After_Load = Lines({"[Controller]",
                                                 "Morning_Time=06:30:00",
                                                 "Evening_Time=21:15:00",
                                                 "OFF_Time=07:00:00",
                                                 "ON_Time=19:45:30",
                                                 "Enable_Events=-1",
                                                 "Timer_Used=0",
                                                 "Temperature_Used=-1",
                                                 "Back_light_Mode=-1",
                                                 "Brightness_Mode=-1",
                                                 "Morning_Time_Correction=-12",
                                                 "Evening_Time_Correction=19",
                                                 "OFF_Time_Correction=127",
                                                 "ON_Time_Correction=-127",
                                                 "Morning_Brightness=3",
                                                 "Evening_Brightness=0",
                                                 "Shedule_Backlight=-1",
                                                 "Shedule_Brightness=-1",
                                                 "Inverse=-1",
                                                 "Flash=-1",
                                                 "Time_Temp_Dispalay=-1",
                                                 "Modem_Used=-1"});

// The operator's own settings, names in Georgian (UTF-8) and in bytes that are no text at all.
const QByteArray kOwn_Sections =
    Lines({"[Settings]",
           "Port_Number=COM7",
           "Auto_Load=0",
           "Auto_Load_Intvl=7000",
           "Send_If_Changed=1",
           "Attempts=3",
           "Timeout_for_command=1250",
           "Manage_Checksumms=1",
           "[Tablo]",
           "Products=7",
           "Valutas=2",
           "Show_B_L=1",
           "Show_Brig=1",
           "1st_Currency=0",
           "2st_Currency=1",
           "3st_Currency=1",
           "4st_Currency=0",
           "5st_Currency=1",
           "1a_st_Currency=1",
           "2a_st_Currency=0",
           "3a_st_Currency=1",
           "4a_st_Currency=1",
           "5a_st_Currency=0",
           "Replys=0",
           "Name_1=\xe1\x83\x91\xe1\x83\x94\xe1\x83\x9c\xe1\x83\x96\xe1\x83\x98\xe1\x83\x9c\xe1\x83\x98",
           "Name_2=A\xff\xe1\x83Z",
           "Name_3=<b>GAS</b>",
           "Name_4=",
           "Name_5=DIESEL",
           "Name_6=SUPER",
           "Name_7=LPG",
           "Name_8=",
           "Name_9=",
           "Name_10=",
           "VAL_1=XYZ",
           "VAL_2=\xe2\x82\xbe",
           "VAL_3=",
           "VAL_4=RUR",
           "VAL_5=FRF",
           "Board_type=1",
           "Digits=3"});

Program_Settings Load(const Ini_Document& ini) {
    Program_Settings s = Read_Program_Settings(ini);
    Read_Controller_Section(ini, s.controller);
    return s;
}

QByteArray Save(Ini_Document ini, const Program_Settings& s, bool controller) {
    Write_Settings_Sections(ini, s);
    if (controller)
        Write_Controller_Section(ini, s.controller);
    return ini.Serialize();
}

}  // namespace

using Change = std::function<void(Program_Settings&)>;
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Controller_Values)

// A file as the program leaves it after a save comes back from a load and a save byte for byte: the
// controller section first (it is written in place), then the two sections that a save writes anew.
void Tst_Settings_Codec::load_and_save_keep_a_saved_file_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("controller");

    QTest::newRow("defaults") << kDefault_Sections << false;
    QTest::newRow("controller and defaults") << kController_After_Load + kDefault_Sections << true;
    QTest::newRow("the operator's settings") << kController_After_Load + kOwn_Sections << true;
    QTest::newRow("other sections and text by hand before them")
        << QByteArray("; by hand\n[Mine]\nanything = at all\n\n") + kController_After_Load + kOwn_Sections
        << true;
}

void Tst_Settings_Codec::load_and_save_keep_a_saved_file() {
    QFETCH(QByteArray, file);
    QFETCH(bool, controller);
    const Ini_Document ini = Ini_Document::Parse(file);
    QCOMPARE(Save(ini, Load(ini), controller), file);
}

void Tst_Settings_Codec::save_writes_these_bytes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("controller");
    QTest::addColumn<QByteArray>("saved");

    const Change nothing = [](Program_Settings&) {};
    QTest::newRow("no file") << QByteArray() << nothing << false << kDefault_Sections;

    // Keys added by hand go, keys not read come back at their fixed values, the sections move to the
    // end; other sections keep their bytes and their place.
    const QByteArray head =
        "; written by hand\r\n[Controller]\r\nFlash=1\r\n\r\n[Mine]\nanything = at all\n\n";
    const QByteArray tail = "[Other]\r\nKeep=me";
    const QByteArray hand_edited =
        Lines({"[settings]",
               "port_number=COM7",
               "Auto_Load=1",
               "Auto_Load_Intvl=7000",
               "Send_If_Changed=1",
               "Attempts=3",
               "Timeout_for_command=1250",
               "Manage_Checksumms=0",
               "Hand_Added=1",
               "[Tablo]",
               "Products=7",
               "Valutas=2",
               "Show_B_L=0",
               "Show_Brig=0",
               "1st_Currency=0",
               "2st_Currency=1",
               "3st_Currency=1",
               "4st_Currency=0",
               "5st_Currency=1",
               "1a_st_Currency=1",
               "2a_st_Currency=0",
               "3a_st_Currency=1",
               "4a_st_Currency=1",
               "5a_st_Currency=0",
               "Replys=1",
               "Name_1=\xe1\x83\x91\xe1\x83\x94\xe1\x83\x9c\xe1\x83\x96\xe1\x83\x98\xe1\x83\x9c\xe1\x83\x98",
               "Name_2=A\xff\xe1\x83Z",
               "Name_3=<b>GAS</b>",
               "Name_4=",
               "Name_7=LPG",
               "VAL_1=XYZ",
               "VAL_2=\xe2\x82\xbe",
               "VAL_3=",
               "Board_type=0",
               "Digits=5",
               "Also_Hand_Added=x"});
    QTest::newRow("hand-edited") << head + hand_edited + tail << nothing << false
                                 << head + tail + "\r\n" + kOwn_Sections;

    // What the windows change: each is written as the window program writes it.
    const Change changes = [](Program_Settings& s) {
        s.port_number = "COM12";
        s.attempts = 10;
        s.timeout_ms = 500;
        s.send_if_changed = true;
        s.products = 4;
        s.row_enabled[9] = true;
        s.names[2].Set_Shown(QStringLiteral("ბ"));
        s.names[0].Set_Shown(s.names[0].Shown());  // shown as it was: its bytes stay
    };
    QByteArray changed = kOwn_Sections;
    changed.replace("COM7", "COM12")
        .replace("Attempts=3", "Attempts=10")
        .replace("Timeout_for_command=1250", "Timeout_for_command=500")
        .replace("Products=7", "Products=4")
        .replace("5a_st_Currency=0", "5a_st_Currency=1")
        .replace("Name_3=<b>GAS</b>", "Name_3=\xe1\x83\x91");
    QTest::newRow("changed values") << kOwn_Sections << changes << false << changed;

    // The controller section is written in place: a key present keeps its line, the others go after
    // the section's last key. A close saves the two other sections first, which go to the end.
    const Change sent = [](Program_Settings& s) {
        s.controller.brightness_mode = 4;
        s.controller.back_light_mode = 2;
        s.controller.shedule_backlight = 1;
        s.controller.morning_time = "07:15:00";
        s.controller.off_correction = -5;
        Prepare_For_Sending(s.controller);
    };
    QTest::newRow("controller after a send, then a close")
        << kDefault_Sections + "[Controller]\r\nFlash=0\r\nCustom=1\r\n\r\n[Other]\r\nx=1\r\n"
        << sent << true
        << Lines({"[Controller]",
                  "Flash=0",
                  "Custom=1",
                  "Morning_Time=07:15:00",
                  "Evening_Time=00:01:00",
                  "OFF_Time=00:00:00",
                  "ON_Time=00:01:00",
                  "Enable_Events=0",
                  "Timer_Used=1",
                  "Temperature_Used=1",
                  "Back_light_Mode=2",
                  "Brightness_Mode=4",
                  "Morning_Time_Correction=0",
                  "Evening_Time_Correction=0",
                  "OFF_Time_Correction=-5",
                  "ON_Time_Correction=0",
                  "Morning_Brightness=0",
                  "Evening_Brightness=0",
                  "Shedule_Backlight=1",
                  "Shedule_Brightness=-1",
                  "Inverse=1",
                  "Time_Temp_Dispalay=10",
                  "Modem_Used=1",
                  "",
                  "[Other]",
                  "x=1"}) +
               kDefault_Sections;
}

void Tst_Settings_Codec::save_writes_these_bytes() {
    QFETCH(QByteArray, file);
    QFETCH(Change, change);
    QFETCH(bool, controller);
    QFETCH(QByteArray, saved);
    const Ini_Document ini = Ini_Document::Parse(file);
    Program_Settings s = Load(ini);
    change(s);
    QCOMPARE(Save(ini, s, controller), saved);
}

// Malformed integers and booleans read as missing; no attempts or no time-out become what an exchange
// can run with; the keys that a load never reads take their fixed values.
void Tst_Settings_Codec::load_takes_defaults_and_fixed_values() {
    const Program_Settings s = Read_Program_Settings(Ini_Document::Parse(Lines(
        {"[Settings]", "Send_If_Changed=yes", "Attempts=0", "Timeout_for_command=-5", "Auto_Load_Intvl=5s",
         "Auto_Load=1", "Manage_Checksumms=0", "[Tablo]", "1st_Currency=true", "5st_Currency=2",
         "2a_st_Currency=", "Show_B_L=0", "Show_Brig=0", "Replys=1", "Board_type=0", "Digits=5"})));
    QCOMPARE(s.port_number, QStringLiteral("COM1"));
    QVERIFY(!s.send_if_changed);
    QCOMPARE(s.attempts, 1);
    QCOMPARE(s.timeout_ms, 1000);
    QCOMPARE(s.auto_load_interval_ms, 5000);
    QCOMPARE(s.row_enabled,
             (std::array<bool, 10>{true, true, true, true, true, true, true, true, true, false}));
    QVERIFY(!s.auto_load && s.manage_checksums && s.show_backlight && s.show_brightness && !s.replys);
    QCOMPARE(s.board_type, 1);
    QCOMPARE(s.digits, 3);
    QCOMPARE(s.names[3].Shown(), QStringLiteral("EURO DIESEL"));
    QCOMPARE(s.names[6].Shown(), QString());
    QCOMPARE(s.controller, Controller_Values());  // the start-up does not read the controller's section

    // With no file at all: what a fresh value holds.
    QCOMPARE(Read_Program_Settings(Ini_Document::Parse(QByteArray())), Program_Settings());
}

void Tst_Settings_Codec::counts_are_held_to_their_range_data() {
    Add_Count_Cases();
}

void Tst_Settings_Codec::counts_are_held_to_their_range() {
    QFETCH(QByteArray, products);
    QFETCH(QByteArray, valutas);
    QFETCH(int, rows);
    QFETCH(int, currencies);
    const Program_Settings s = Read_Program_Settings(
        Ini_Document::Parse("[Tablo]\r\nProducts=" + products + "\r\nValutas=" + valutas));
    QCOMPARE(s.products, rows);
    QCOMPARE(s.valutas, currencies);
}

void Tst_Settings_Codec::controller_load_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<Controller_Values>("loaded");

    Controller_Values defaults;  // the modes cleared, the timer "NO", the stored values' defaults
    defaults.timer_used = 0;
    defaults.evening_time = "00:01:00";
    defaults.on_time = "00:01:00";
    QTest::newRow("no section") << QByteArray() << defaults;

    // Whatever the modes held, they come back with nothing chosen.
    Controller_Values c = defaults;
    c.morning_time = "6:5";  // not a time: taken as it stands
    c.morning_correction = 127;
    c.evening_correction = -127;
    c.off_correction = 0;
    c.on_correction = -5;
    c.morning_brightness = -1;
    c.evening_brightness = 4;
    QTest::newRow("hand-edited") << Lines({"[Controller]", "Morning_Time=6:5", "Morning_Time_Correction=500",
                                           "Evening_Time_Correction=-900", "OFF_Time_Correction=abc",
                                           "ON_Time_Correction=-5", "Morning_Brightness=7",
                                           "Evening_Brightness=4", "Brightness_Mode=3", "Flash=1",
                                           "Timer_Used=1", "Modem_Used=1"})
                                 << c;
    c.morning_correction = 127;  // the box's end: the controller's byte 128 is -128
    c.morning_brightness = -1;
    c.evening_brightness = 0;
    QTest::newRow("correction 128, negative level")
        << Lines({"[Controller]", "Morning_Time=6:5", "Morning_Time_Correction=128",
                  "Evening_Time_Correction=-900", "OFF_Time_Correction=abc", "ON_Time_Correction=-5",
                  "Morning_Brightness=-3"})
        << c;
}

void Tst_Settings_Codec::controller_load() {
    QFETCH(QByteArray, section);
    QFETCH(Controller_Values, loaded);
    Controller_Values c;
    c.brightness_mode = 2;
    c.flash = 1;
    c.timer_used = 1;
    c.modem_used = 1;
    c.shedule_backlight = 1;
    Read_Controller_Section(Ini_Document::Parse(section), c);
    QCOMPARE(c, loaded);
}

// A text shows decoded (UTF-8 here) and keeps its bytes, also bytes that decode to no text, until a
// different text is put in; that one is written in the system's encoding.
void Tst_Settings_Codec::names_keep_their_bytes_until_changed() {
    File_Text t = File_Text::From_Bytes("A\xff\xe1\x83Z");
    QVERIFY(t.Shown().startsWith('A'));
    t.Set_Shown(t.Shown());
    QCOMPARE(t.bytes(), QByteArray("A\xff\xe1\x83Z"));
    t.Set_Shown(QStringLiteral("ДИЗЕЛЬ"));
    QCOMPARE(t.bytes(), QStringLiteral("ДИЗЕЛЬ").toUtf8());
    QCOMPARE(File_Text::From_Bytes("\xe2\x82\xbe").Shown(), QStringLiteral("₾"));
}

QTEST_APPLESS_MAIN(Tst_Settings_Codec)
#include "tst_settings_codec.moc"
