/*
 * Maps the settings file's "Settings", "Tablo" and "Controller" sections to and from
 * Program_Settings and Controller_Values through an Ini_Document. A load looks each key up with
 * the document's text, integer and boolean readers and falls back to a default when the key is
 * missing or malformed. Counts and levels are then held to their ranges, and keys a load never
 * reads get fixed values. A save erases "Settings" and "Tablo" first, so every key is appended in
 * call order. "Controller" is only overwritten key by key, so its other lines keep their bytes.
 */
#include "files/settings_codec.h"

#include <algorithm>

#include "files/settings_keys.h"

namespace {

// The document matches these names without regard to ASCII letter case.
const QByteArray kSettings = "Settings";
const QByteArray kTablo = "Tablo";
const QByteArray kController = "Controller";

// Rows 1, 3, 5, 7, 9 are written first (the boxes CheckBox1 .. CheckBox5), then rows 2, 4, ..., 10.
constexpr int kRow_Key_Order[] = {1, 3, 5, 7, 9, 2, 4, 6, 8, 10};

// Numbered("Name_", 3) gives "Name_3".
QByteArray Numbered(const char* key, int n) {
    return key + QByteArray::number(n);
}

// Time texts keep their bytes: whatever the file holds comes back unchanged on the next save.
QString Time_Text(const Ini_Document& ini, const char* key, const char* fallback) {
    // Latin-1 turns each byte into one character, and toLatin1() in Write_Controller_Section turns
    // it back, so any byte survives a load and a save.
    return QString::fromLatin1(ini.text(kController, key).value_or(QByteArray(fallback)));
}

}  // namespace

Program_Settings Read_Program_Settings(const Ini_Document& ini) {
    Program_Settings s;
    s.port_number = File_Text::From_Bytes(ini.text(kSettings, "Port_Number").value_or("COM1")).Shown();
    // A load always starts with automatic loading off, whatever "Auto_Load" holds.
    s.auto_load = false;
    s.send_if_changed = ini.boolean(kSettings, "Send_If_Changed").value_or(false);
    s.auto_load_interval_ms = ini.integer(kSettings, "Auto_Load_Intvl").value_or(5000);
    s.attempts = Stored_Attempts(ini);
    s.timeout_ms = Stored_Timeout(ini);
    s.manage_checksums = true;

    // The value is held to its box's range: Products=0 gives 1, 25 gives 10, and a missing or
    // non-integer value gives 10.
    s.products = std::clamp(ini.integer(kTablo, "Products").value_or(10), 1, 10);
    s.valutas = std::clamp(ini.integer(kTablo, "Valutas").value_or(5), 1, 5);
    s.show_backlight = true;
    s.show_brightness = true;
    for (int row = 1; row <= 10; ++row)
        s.row_enabled[row - 1] = ini.boolean(kTablo, Row_Enable_Key(row)).value_or(Row_Enable_Default(row));
    s.replys = false;
    const std::array<File_Text, 10> names = Program_Settings::Default_Names();
    for (int row = 1; row <= 10; ++row)
        s.names[row - 1] =
            File_Text::From_Bytes(ini.text(kTablo, Numbered("Name_", row)).value_or(names[row - 1].bytes()));
    const std::array<File_Text, 5> codes = Program_Settings::Default_Currency_Codes();
    for (int i = 1; i <= 5; ++i)
        s.currency_codes[i - 1] =
            File_Text::From_Bytes(ini.text(kTablo, Numbered("VAL_", i)).value_or(codes[i - 1].bytes()));
    s.board_type = 1;
    s.digits = 3;
    return s;
}

void Write_Settings_Sections(Ini_Document& ini, const Program_Settings& s) {
    // With both sections gone, each Set_ call below finds no key, so it appends after the last
    // setting. That makes the key order that of the calls. Erasing also drops duplicate sections
    // and unknown keys.
    ini.Erase_Section(kSettings);
    ini.Erase_Section(kTablo);
    ini.Set_Text(kSettings, "Port_Number", File_Text::From_Shown(s.port_number).bytes());
    ini.Set_Boolean(kSettings, "Auto_Load", s.auto_load);
    ini.Set_Integer(kSettings, "Auto_Load_Intvl", s.auto_load_interval_ms);
    ini.Set_Boolean(kSettings, "Send_If_Changed", s.send_if_changed);
    ini.Set_Integer(kSettings, "Attempts", s.attempts);
    ini.Set_Integer(kSettings, "Timeout_for_command", s.timeout_ms);
    ini.Set_Boolean(kSettings, "Manage_Checksumms", s.manage_checksums);

    ini.Set_Integer(kTablo, "Products", s.products);
    ini.Set_Integer(kTablo, "Valutas", s.valutas);
    ini.Set_Boolean(kTablo, "Show_B_L", s.show_backlight);
    ini.Set_Boolean(kTablo, "Show_Brig", s.show_brightness);
    // Rows go out as 1, 3, 5, 7, 9 and then 2, 4, 6, 8, 10.
    for (int row : kRow_Key_Order)
        ini.Set_Boolean(kTablo, Row_Enable_Key(row), s.row_enabled[row - 1]);
    ini.Set_Boolean(kTablo, "Replys", s.replys);
    for (int row = 1; row <= 10; ++row)
        ini.Set_Text(kTablo, Numbered("Name_", row), s.names[row - 1].bytes());
    for (int i = 1; i <= 5; ++i)
        ini.Set_Text(kTablo, Numbered("VAL_", i), s.currency_codes[i - 1].bytes());
    ini.Set_Integer(kTablo, "Board_type", s.board_type);
    ini.Set_Integer(kTablo, "Digits", s.digits);
}

void Read_Controller_Section(const Ini_Document& ini, Controller_Values& c) {
    // A value of -1 means nothing chosen; these keys are never read from the file.
    c.back_light_mode = -1;
    c.shedule_brightness = -1;
    c.flash = -1;
    c.brightness_mode = -1;
    c.shedule_backlight = -1;
    c.inverse = -1;
    c.enable_events = -1;
    // Zero is the timer's "NO" choice.
    c.timer_used = 0;
    c.temperature_used = -1;
    c.time_temp_display = -1;
    c.modem_used = -1;

    // A missing key gives the fallback text; a key that is present is taken as it stands,
    // unchecked.
    c.morning_time = Time_Text(ini, "Morning_Time", "00:00:00");
    c.evening_time = Time_Text(ini, "Evening_Time", "00:01:00");
    c.off_time = Time_Text(ini, "OFF_Time", "00:00:00");
    c.on_time = Time_Text(ini, "ON_Time", "00:01:00");

    const auto correction = [&ini](const char* key) {
        // A missing or non-integer value gives 0, and an out-of-range one is clamped, so 200
        // becomes kCorrection_Max.
        return std::clamp(ini.integer(kController, key).value_or(0), kCorrection_Min, kCorrection_Max);
    };
    c.morning_correction = correction("Morning_Time_Correction");
    c.evening_correction = correction("Evening_Time_Correction");
    c.off_correction = correction("OFF_Time_Correction");
    c.on_correction = correction("ON_Time_Correction");

    const auto level = [&ini](const char* key) {
        // A missing or non-integer value gives index 0. An index outside 0..kLevel_Count-1, such
        // as 5 or -2, becomes -1.
        const int index = ini.integer(kController, key).value_or(0);
        return index >= 0 && index < kLevel_Count ? index : -1;
    };
    c.morning_brightness = level("Morning_Brightness");
    c.evening_brightness = level("Evening_Brightness");
}

void Write_Controller_Section(Ini_Document& ini, const Controller_Values& c) {
    // Each key already in "Controller" is rewritten on its own line. A key not there is added
    // after the section's last setting, or the section is appended at the file's end.
    ini.Set_Text(kController, "Morning_Time", c.morning_time.toLatin1());
    ini.Set_Text(kController, "Evening_Time", c.evening_time.toLatin1());
    ini.Set_Text(kController, "OFF_Time", c.off_time.toLatin1());
    ini.Set_Text(kController, "ON_Time", c.on_time.toLatin1());
    ini.Set_Integer(kController, "Enable_Events", c.enable_events);
    ini.Set_Integer(kController, "Timer_Used", c.timer_used);
    ini.Set_Integer(kController, "Temperature_Used", c.temperature_used);
    ini.Set_Integer(kController, "Back_light_Mode", c.back_light_mode);
    ini.Set_Integer(kController, "Brightness_Mode", c.brightness_mode);
    ini.Set_Integer(kController, "Morning_Time_Correction", c.morning_correction);
    ini.Set_Integer(kController, "Evening_Time_Correction", c.evening_correction);
    ini.Set_Integer(kController, "OFF_Time_Correction", c.off_correction);
    ini.Set_Integer(kController, "ON_Time_Correction", c.on_correction);
    ini.Set_Integer(kController, "Morning_Brightness", c.morning_brightness);
    ini.Set_Integer(kController, "Evening_Brightness", c.evening_brightness);
    ini.Set_Integer(kController, "Shedule_Backlight", c.shedule_backlight);
    ini.Set_Integer(kController, "Shedule_Brightness", c.shedule_brightness);
    ini.Set_Integer(kController, "Inverse", c.inverse);
    ini.Set_Integer(kController, "Flash", c.flash);
    ini.Set_Integer(kController, "Time_Temp_Dispalay", c.time_temp_display);
    ini.Set_Integer(kController, "Modem_Used", c.modem_used);
}
