#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "model/program_settings.h"

// Minutes after midnight of a time text "hh:mm:ss": hours (characters 1-2) times 60 plus minutes
// (characters 4-5); the seconds are dropped. -1 when the text holds no such time (too short, not two
// digits each, hours above 23 or minutes above 59).
int Time_Text_To_Minutes(const QString& hhmmss);

// A correction of -128..255 as the one byte the controller takes, and back.
int Signed_To_Byte(int v);  // v < 0 gives v + 256
int Byte_To_Signed(int v);  // v >= 128 gives v - 256

// The time text "hh:mm:00" of a minute count of the day. A count outside 0..1439 is first wrapped into
// the day, so the text is always a valid time.
QString Minutes_To_Time_Text(int m);

// The controller's 19 settings as numbers on the wire, in the order of the settings line and of the
// fields 14 to 32 of the read answer: the brightness and backlight codes, the times as minutes after
// midnight, the corrections as bytes (0..255), the levels and the six switches as item indices.
struct Controller_Codes {
    int brightness_code = 0;
    int backlight_code = 0;
    int flash = 0;
    int morning_minutes = 0;
    int evening_minutes = 0;
    int morning_correction = 0;
    int evening_correction = 0;
    int morning_level = 0;
    int evening_level = 0;
    int off_minutes = 0;
    int on_minutes = 0;
    int off_correction = 0;
    int on_correction = 0;
    int timer_used = 1;
    int temperature_used = 1;
    int time_temp_display = 10;
    int enable_events = 0;
    int inverse = 1;
    int modem_used = 1;

    static constexpr int kCount = 19;
    std::array<int, kCount> Values() const;
    static Controller_Codes From_Values(const std::array<int, kCount>& values);

    bool operator==(const Controller_Codes&) const = default;
};

// "SETS=" and the 19 codes, each in decimal followed by ",".
QByteArray Build_Settings_Line(const Controller_Codes& codes);

// The codes of the program's controller values as they stand (a choice of nothing goes as the first
// item, a time text that holds no time as midnight).
Controller_Codes Controller_Codes_Of(const Controller_Values& c);

// The settings line that sending the program's settings sends: its controller values as
// Prepare_For_Sending leaves them. The caller who holds the settings prepares its own value the same
// way, so that it holds (and saves) what went out.
QByteArray Build_Settings_Line(const Program_Settings& s);

// What a valid read answer's controller settings do to the program's values, as the read-back applies
// them: each code gives its selector's item and sub-mode (an automatic item that the selectors do not
// offer as the values stand gives no choice), the minutes give "hh:mm:00" times, the bytes give
// corrections held to the boxes' range, and the timer goes to "NO" whatever the board says, at which
// the selectors are rebuilt with the control source as it stood. The read-back rebuilds them once more
// as it ends (Offer_Automatic_Modes).
void Apply_Controller_Codes(Controller_Values& c, const Controller_Codes& codes);
