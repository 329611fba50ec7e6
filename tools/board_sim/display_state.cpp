/*
 * Turns the fields of a settings line into a DisplayState for a given clock time, and works out
 * where the board's window goes on screen. A brightness or backlight code either gives a fixed
 * value or switches between two values at two stored minutes of the day, optionally shifted by
 * stored corrections. The small helpers read a field, read a byte as signed, wrap minutes into one
 * day, and test a window of the day that may cross midnight. DisplayState then turns its level
 * into a drawing share and into a line of text.
 */
#include "display_state.h"

#include <QStringList>

namespace boardsim {

namespace {

// Fields are numbered from 1, so number n reads fields[n - 1]. A number past the end gives 0, and
// so does a field that toInt cannot parse.
int field(const QByteArrayList& fields, int number) {
    return number <= fields.size() ? fields[number - 1].toInt() : 0;
}

// Reads a stored byte 0..255 as two's complement, so 200 becomes -56 and a correction can move a
// time earlier.
int signedByte(int v) {
    return v >= 128 ? v - 256 : v;
}

// Minutes of the day, wrapped into 0..1439.
int dayMinutes(int minutes) {
    // Adding 1440 after the first % makes a negative remainder positive: -30 gives -30, then 1410.
    return ((minutes % 1440) + 1440) % 1440;
}

// Whether now lies in [from, to) of the day, across midnight when to is before from.
bool within(int now, int from, int to) {
    // With from 1320 and to 360, a window across midnight, now 1380 is within it and 720 is not.
    return from <= to ? now >= from && now < to : now >= from || now < to;
}

}  // namespace

double DisplayState::brightness() const {
    static const double kShares[] = {0.15, 0.25, 0.5, 0.75, 1.0};
    return kShares[qBound(0, level, 4)];
}

QString DisplayState::describe() const {
    static const char* const kLevels[] = {"min", "25%", "50%", "75%", "100%"};
    QStringList parts;
    parts << QStringLiteral("brightness %1%2")
                 .arg(QLatin1String(kLevels[qBound(0, level, 4)]),
                      automaticLevel ? QStringLiteral(" (auto)") : QString());
    parts << QStringLiteral("backlight %1%2")
                 .arg(backlight ? QStringLiteral("on") : QStringLiteral("off"),
                      automaticBacklight ? QStringLiteral(" (auto)") : QString());
    if (flashing)
        parts << QStringLiteral("flashing");
    return parts.join(QStringLiteral(", "));
}

DisplayState displayStateOf(const QByteArrayList& fields, QTime now) {
    DisplayState s;
    const int minute = now.hour() * 60 + now.minute();
    const int brightnessCode = field(fields, 1);
    // Codes of 5 and above switch at the stored times. Only codes above 5 add the corrections from
    // fields 6 and 7. Field 8 gives the level inside the window and field 9 the level outside it.
    if (brightnessCode >= 5) {
        const bool bySchedule = brightnessCode > 5;
        const int morning = dayMinutes(field(fields, 4) + (bySchedule ? signedByte(field(fields, 6)) : 0));
        const int evening = dayMinutes(field(fields, 5) + (bySchedule ? signedByte(field(fields, 7)) : 0));
        s.level = within(minute, morning, evening) ? field(fields, 8) : field(fields, 9);
        s.automaticLevel = true;
    } else {
        s.level = qMax(0, brightnessCode);
    }
    // Clamps the result so an out-of-range field still gives a valid index into the tables above.
    s.level = qBound(0, s.level, 4);
    const int backlightCode = field(fields, 2);
    if (backlightCode >= 2) {
        const bool bySchedule = backlightCode > 2;
        const int off = dayMinutes(field(fields, 10) + (bySchedule ? signedByte(field(fields, 12)) : 0));
        const int on = dayMinutes(field(fields, 11) + (bySchedule ? signedByte(field(fields, 13)) : 0));
        s.backlight = !within(minute, off, on);  // off from the off time to the on time
        s.automaticBacklight = true;
    } else {
        s.backlight = backlightCode == 1;
    }
    s.flashing = field(fields, 3) == 1;
    return s;
}

QPoint windowPlace(const QRect& available, const QSize& frame, int margin) {
    // Right edge less frame and margin, but never left of the area. Worked example: an area at 0
    // that is 1920 wide, a 300 frame and a margin of 20 give x = 1600.
    const int x = qMax(available.left(), available.left() + available.width() - frame.width() - margin);
    // The margin below the top, but raised when the frame would pass the bottom, and never above
    // the top.
    const int y =
        qMin(available.top() + margin, qMax(available.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

}  // namespace boardsim
