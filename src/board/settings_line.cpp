/*
 * Converts between the program's controller values and the 19 numeric codes of the settings line
 * and of the read answer. Controller_Codes_Of turns values into codes (times into minutes, signed
 * corrections into bytes), and Build_Settings_Line writes them as "SETS=" text.
 * Apply_Controller_Codes goes the other way after a read: minutes into time texts, bytes into
 * clamped corrections, codes into selector items. Values and From_Values fix the one field order
 * that both directions share.
 */
#include "board/settings_line.h"

#include <algorithm>

#include "model/mode_codes.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The value of two decimal digits at index i of text, or -1.
int Two_Digits(const QString& text, qsizetype i) {
    const auto digit = [](QChar c) {
        // Only the ASCII digits 0 to 9 count; any other character makes the pair -1.
        return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
    };
    const int tens = digit(text.at(i));
    const int ones = digit(text.at(i + 1));
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

}  // namespace

int Time_Text_To_Minutes(const QString& hhmmss) {
    // Five characters are the least that hold "hh:mm"; this check keeps Two_Digits from reading
    // past the end. The character at index 2 is not looked at.
    if (hhmmss.size() < 5)
        return -1;
    const int hours = Two_Digits(hhmmss, 0);
    const int minutes = Two_Digits(hhmmss, 3);
    if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59)
        return -1;
    // For example, "07:30:15" gives 7 * 60 + 30 = 450.
    return hours * 60 + minutes;
}

int Signed_To_Byte(int v) {
    // For example, -5 gives 251; values of 0 and above pass unchanged.
    return v < 0 ? v + 256 : v;
}

int Byte_To_Signed(int v) {
    // For example, 251 gives -5, and 127 stays 127.
    return v >= 128 ? v - 256 : v;
}

QString Minutes_To_Time_Text(int m) {
    // Adding the day before the second modulo also wraps negative counts: -1 becomes 1439, and
    // 1440 becomes 0.
    m = ((m % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    QString text = QString::number(m / 60) + QLatin1Char(':') +
                   QStringLiteral("%1").arg(m % 60, 2, 10, QLatin1Char('0')) + QStringLiteral(":00");
    // Hours below 10 give seven characters, which gets a leading zero: 450 gives "7:30:00" and
    // then "07:30:00".
    if (text.size() < 8)
        text.prepend(QLatin1Char('0'));
    return text;
}

std::array<int, Controller_Codes::kCount> Controller_Codes::Values() const {
    // This is the wire order of fields 14 to 32; From_Values must list the members in the same
    // order.
    return {brightness_code,    backlight_code,     flash,         morning_minutes, evening_minutes,
            morning_correction, evening_correction, morning_level, evening_level,   off_minutes,
            on_minutes,         off_correction,     on_correction, timer_used,      temperature_used,
            time_temp_display,  enable_events,      inverse,       modem_used};
}

Controller_Codes Controller_Codes::From_Values(const std::array<int, kCount>& v) {
    Controller_Codes k;
    // The pointer table mirrors the order of Values, so From_Values(k.Values()) gives back k.
    int* const fields[] = {&k.brightness_code,    &k.backlight_code,  &k.flash,
                           &k.morning_minutes,    &k.evening_minutes, &k.morning_correction,
                           &k.evening_correction, &k.morning_level,   &k.evening_level,
                           &k.off_minutes,        &k.on_minutes,      &k.off_correction,
                           &k.on_correction,      &k.timer_used,      &k.temperature_used,
                           &k.time_temp_display,  &k.enable_events,   &k.inverse,
                           &k.modem_used};
    for (int i = 0; i < kCount; ++i)
        *fields[i] = v[i];
    return k;
}

QByteArray Build_Settings_Line(const Controller_Codes& codes) {
    QByteArray line = "SETS=";
    // Each code is written in decimal followed by a comma, the last one included.
    for (const int v : codes.Values())
        line += QByteArray::number(v) + ',';
    return line;
}

Controller_Codes Controller_Codes_Of(const Controller_Values& c) {
    // A time that Time_Text_To_Minutes rejects (-1) goes out as 0, which is midnight.
    const auto minutes = [](const QString& time) { return qMax(0, Time_Text_To_Minutes(time)); };
    Controller_Codes k;
    k.brightness_code = Brightness_Code_Of(c.brightness_mode, c.shedule_brightness);
    k.backlight_code = Backlight_Code_Of(c.back_light_mode, c.shedule_backlight);
    // A negative flash, meaning nothing chosen, goes out as the first item, 0.
    k.flash = c.flash < 0 ? 0 : c.flash;
    k.morning_minutes = minutes(c.morning_time);
    k.evening_minutes = minutes(c.evening_time);
    // A negative correction becomes its byte: -5 goes as 251.
    k.morning_correction = Signed_To_Byte(c.morning_correction);
    k.evening_correction = Signed_To_Byte(c.evening_correction);
    k.morning_level = c.morning_brightness;
    k.evening_level = c.evening_brightness;
    k.off_minutes = minutes(c.off_time);
    k.on_minutes = minutes(c.on_time);
    k.off_correction = Signed_To_Byte(c.off_correction);
    k.on_correction = Signed_To_Byte(c.on_correction);
    // The six switches go as they stand; sending sets their fixed values first (Prepare_For_Sending).
    k.timer_used = c.timer_used;
    k.temperature_used = c.temperature_used;
    k.time_temp_display = c.time_temp_display;
    k.enable_events = c.enable_events;
    k.inverse = c.inverse;
    k.modem_used = c.modem_used;
    return k;
}

QByteArray Build_Settings_Line(const Program_Settings& s) {
    // A copy is prepared, so s itself is not changed by building the line.
    Controller_Values sent = s.controller;
    Prepare_For_Sending(sent);
    return Build_Settings_Line(Controller_Codes_Of(sent));
}

namespace {

// A selector and its sub-mode take what a code stands for. Without the automatic item on offer the
// selector cannot show it and has nothing chosen; the sub-mode is taken all the same.
void Take_Mode(const Mode_Choice& choice, int automatic_item, bool automatic_offered, int& mode,
               int& sub_mode) {
    // A code at or past the automatic item, when automatic is not offered, leaves the selector
    // with nothing chosen (-1).
    mode = choice.item >= automatic_item && !automatic_offered ? -1 : choice.item;
    if (choice.item == -1)
        sub_mode = 0;
    else
        sub_mode = choice.sub_mode;  // -1 for a level: a fixed level has no sub-mode
}

int Correction_Of(int byte) {
    // The byte is turned back into a signed value and then held to the correction boxes' range:
    // 251 gives -5 before the clamp.
    return std::clamp(Byte_To_Signed(byte), kCorrection_Min, kCorrection_Max);
}

}  // namespace

void Apply_Controller_Codes(Controller_Values& c, const Controller_Codes& k) {
    // Taken before any field is changed, so both selectors are judged by the values as they were
    // before this read.
    const bool offered = Automatic_Offered(c);  // the selectors' items as they stand
    c.flash = k.flash;
    Take_Mode(Backlight_Choice_Of(k.backlight_code), kBacklight_Automatic, offered, c.back_light_mode,
              c.shedule_backlight);
    Take_Mode(Brightness_Choice_Of(k.brightness_code), kBrightness_Automatic, offered, c.brightness_mode,
              c.shedule_brightness);
    c.inverse = k.inverse;
    c.off_time = Minutes_To_Time_Text(k.off_minutes);
    c.on_time = Minutes_To_Time_Text(k.on_minutes);
    c.off_correction = Correction_Of(k.off_correction);
    c.on_correction = Correction_Of(k.on_correction);
    c.morning_time = Minutes_To_Time_Text(k.morning_minutes);
    c.evening_time = Minutes_To_Time_Text(k.evening_minutes);
    c.morning_correction = Correction_Of(k.morning_correction);
    c.evening_correction = Correction_Of(k.evening_correction);
    c.morning_brightness = k.morning_level;
    c.evening_brightness = k.evening_level;
    c.enable_events = k.enable_events;
    // The timer is never taken from the board. Its selector rebuilds the main selectors when it
    // changes, before the control source below is taken.
    const bool timer_changed = c.timer_used != 0;
    c.timer_used = 0;
    if (timer_changed)
        Offer_Automatic_Modes(c);
    // These three are taken after the rebuild above, so that rebuild saw their earlier values.
    c.temperature_used = k.temperature_used;
    c.time_temp_display = k.time_temp_display;
    c.modem_used = k.modem_used;
}
