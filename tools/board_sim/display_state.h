// What the board's controller settings do to the LED rows at a time of day: how bright the digits
// are, whether the backlight is on, whether the digits flash. Pure function over the 19 fields of the
// last settings line received.
#pragma once

#include <QByteArrayList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTime>

namespace boardsim {

struct DisplayState {
    int level = 4;           // 0 minimum, 1 25%, 2 50%, 3 75%, 4 100%
    bool backlight = false;  // the backlight behind the rows
    bool flashing = false;
    bool automaticLevel = false;
    bool automaticBacklight = false;

    // Share of full brightness that the digits are drawn with.
    double brightness() const;
    // One line for a person: "brightness 50%, backlight on, flashing".
    QString describe() const;
};

// fields: the settings line's fields in order (brightness code, backlight code, flashing, morning and
// evening minutes, their corrections as bytes, day and night levels, off and on minutes, their
// corrections, ...). Automatic by time switches at the stored times; by schedule the board has only the
// stored times and their corrections to go by. Missing or malformed fields count as 0.
DisplayState displayStateOf(const QByteArrayList& fields, QTime now);

// Where the board's window stands: at the top right of the screen's available area, a margin in from
// its edges, clear of the uploader, which places its main window at the top left, its dialogs right of
// it and its test dialog below it. On a screen too small for that it stays whole.
QPoint windowPlace(const QRect& available, const QSize& frame, int margin = 20);

}  // namespace boardsim
