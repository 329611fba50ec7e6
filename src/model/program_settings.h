#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// A text of the settings file that keeps the bytes it was read with. It is shown decoded in the
// system's encoding (UTF-8 on Linux, the ANSI code page on Windows) and written back byte for byte as
// long as what is shown is still what those bytes decode to, so that bytes which are not valid in that
// encoding survive a load and a save.
class File_Text {
  public:
    File_Text() = default;
    static File_Text From_Bytes(const QByteArray& bytes);
    static File_Text From_Shown(const QString& text);

    const QByteArray& bytes() const { return bytes_; }
    QString Shown() const;
    // A text as a control shows it: the bytes stay when it is what they decode to, otherwise they
    // become the text encoded.
    void Set_Shown(const QString& text);

    bool operator==(const File_Text&) const = default;

  private:
    QByteArray bytes_;
};

// The controller's settings as the program holds them (the section "Controller"): the schedule's
// times as "hh:mm:ss" texts, the corrections in minutes, and item indices of the choices, -1 where
// nothing is chosen. A fresh value is what a program holds before anything was loaded or read.
struct Controller_Values {
    QString morning_time = QStringLiteral("00:00:00");
    QString evening_time = QStringLiteral("00:00:00");
    QString off_time = QStringLiteral("00:00:00");
    QString on_time = QStringLiteral("00:00:00");
    int enable_events = -1;     // "DISABLE", "ENABLE"
    int timer_used = -1;        // "NO", "YES"
    int temperature_used = -1;  // "NO", "YES"
    int back_light_mode = -1;   // off, on, automatic
    int brightness_mode = -1;   // minimum, 25%, 50%, 75%, 100%, automatic
    int morning_correction = 0;
    int evening_correction = 0;
    int off_correction = 0;
    int on_correction = 0;
    int morning_brightness = 0;   // "Min", "25%", "50%", "75%", "100%"
    int evening_brightness = 0;   // the same
    int shedule_backlight = -1;   // automatic by time, by schedule file
    int shedule_brightness = -1;  // the same
    int inverse = -1;             // "WOSHMT", "SHMITH"
    int flash = -1;               // "OFF", "ON"
    int time_temp_display = -1;   // "OFF", "1" .. "10"
    int modem_used = -1;          // "PC", "MODEM"

    bool operator==(const Controller_Values&) const = default;
};

// The correction boxes' range: the controller reads its byte 128 as -128, which no box can show.
inline constexpr int kCorrection_Min = -127;
inline constexpr int kCorrection_Max = 127;
// The items of the brightness selector and its automatic item; of the backlight selector the same.
inline constexpr int kBrightness_Automatic = 5;
inline constexpr int kBacklight_Automatic = 2;
// The items of the two automatic brightness levels ("Min" .. "100%").
inline constexpr int kLevel_Count = 5;

// What sending the settings line does to the values first: a brightness, backlight or flash choice
// of nothing becomes the first item, and the six switches that the line always carries take their
// fixed values (timer and temperature sensor used, section 10, events disabled, inverse, controlled
// by the modem). The values are saved so afterwards.
void Prepare_For_Sending(Controller_Values& c);

// Whether the selectors offer their automatic items: with the timer used or a control source other
// than the PC (nothing chosen counts as other).
bool Automatic_Offered(const Controller_Values& c);
// What the selectors' rebuild does to the values: without the automatic items a selector on one of
// them has nothing chosen, and both sub-modes are by time.
void Offer_Automatic_Modes(Controller_Values& c);

// The program's settings: the sections "Settings", "Tablo" and "Controller" of the settings file as
// one value. A fresh value is what the program holds after starting without a settings file: the
// defaults of the first two sections, and the controller's values of a fresh program (the start-up
// does not read them).
struct Program_Settings {
    // "Settings"
    QString port_number = QStringLiteral("COM1");
    bool auto_load = false;
    int auto_load_interval_ms = 5000;
    bool send_if_changed = false;
    int attempts = 1;
    int timeout_ms = 1000;
    bool manage_checksums = true;

    // "Tablo"
    int products = 10;  // rows shown, 1..10
    int valutas = 5;    // 1..5; carried
    bool show_backlight = true;
    bool show_brightness = true;
    std::array<bool, 10> row_enabled{true, true, true, true, true, true, true, true, false, false};
    bool replys = false;
    std::array<File_Text, 10> names = Default_Names();
    std::array<File_Text, 5> currency_codes = Default_Currency_Codes();
    int board_type = 1;
    int digits = 3;

    // "Controller"
    Controller_Values controller;

    static std::array<File_Text, 10> Default_Names();
    static std::array<File_Text, 5> Default_Currency_Codes();

    bool operator==(const Program_Settings&) const = default;
};
