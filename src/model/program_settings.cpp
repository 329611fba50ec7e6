/*
 * Holds settings texts as their raw bytes and decodes or encodes them through the system codec
 * only for display, so Set_Shown keeps bytes the codec cannot read whenever the shown text is
 * unchanged. Also gives the default names and currency codes, and adjusts controller values before
 * sending and when the selectors drop their automatic items.
 */
#include "model/program_settings.h"

#include <QStringDecoder>
#include <QStringEncoder>

File_Text File_Text::From_Bytes(const QByteArray& bytes) {
    File_Text text;
    text.bytes_ = bytes;
    return text;
}

File_Text File_Text::From_Shown(const QString& text) {
    File_Text t;
    t.bytes_ = QStringEncoder(QStringEncoder::System).encode(text);
    return t;
}

QString File_Text::Shown() const {
    return QStringDecoder(QStringDecoder::System).decode(bytes_);
}

void File_Text::Set_Shown(const QString& text) {
    if (Shown() != text)
        *this = From_Shown(text);
}

std::array<File_Text, 10> Program_Settings::Default_Names() {
    const char* const names[] = {
        "PREMIUM", "EURO REGULAR", "REGULAR", "EURO DIESEL", "DIESEL", "SUPER", "", "", "", ""};
    std::array<File_Text, 10> texts;
    for (int i = 0; i < 10; ++i)
        texts[i] = File_Text::From_Bytes(names[i]);
    return texts;
}

std::array<File_Text, 5> Program_Settings::Default_Currency_Codes() {
    const char* const codes[] = {"USD", "EUR", "GBP", "RUR", "FRF"};
    std::array<File_Text, 5> texts;
    for (int i = 0; i < 5; ++i)
        texts[i] = File_Text::From_Bytes(codes[i]);
    return texts;
}

void Prepare_For_Sending(Controller_Values& c) {
    if (c.brightness_mode == -1)
        c.brightness_mode = 0;
    if (c.back_light_mode == -1)
        c.back_light_mode = 0;
    if (c.flash == -1)
        c.flash = 0;
    // Setting timer_used to 1 here makes Automatic_Offered true for the values that are sent and
    // saved.
    c.timer_used = 1;
    c.temperature_used = 1;
    c.time_temp_display = 10;
    c.enable_events = 0;
    c.inverse = 1;
    c.modem_used = 1;
}

bool Automatic_Offered(const Controller_Values& c) {
    return c.timer_used == 1 || c.modem_used != 0;
}

void Offer_Automatic_Modes(Controller_Values& c) {
    if (Automatic_Offered(c))
        return;
    c.shedule_backlight = 0;
    c.shedule_brightness = 0;
    // Items at or past the automatic index are no longer offered: a brightness_mode of 5 becomes
    // -1, while 4 (100%) stays.
    if (c.brightness_mode >= kBrightness_Automatic)
        c.brightness_mode = -1;
    if (c.back_light_mode >= kBacklight_Automatic)
        c.back_light_mode = -1;
}
