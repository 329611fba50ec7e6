/*
 * Looks up today's pair of times in the schedule file's bytes. It walks the lines with
 * For_Each_Text_Line and skips the first one. On each later line it reads both time columns
 * through Read_Time. The walk stops at a bad number or at the line whose first five columns match
 * today's "MM.DD" key. Both times carry their corrections and wrap into the day before they become
 * QTime values.
 */
#include "model/schedule.h"

#include <algorithm>

#include "model/decimal_text.h"
#include "model/text_lines.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The text of the 1-based columns from..to of a line; the part beyond the line's end is simply missing.
QByteArrayView Columns(QByteArrayView line, int from, int to) {
    if (line.size() < from)
        return {};
    // For the line "05.14 06" with from 7 and to 8, the size is 8, so the slice starts at index 6
    // and takes min(2, 2) bytes, giving "06".
    return line.sliced(from - 1, std::min<qsizetype>(to - from + 1, line.size() - (from - 1)));
}

// Minutes after midnight of the hour and minute columns plus a correction, wrapped into the day.
// Sets bad_text and returns false when a column is not an integer.
bool Read_Time(QByteArrayView line, int hour_column, int minute_column, int correction, int& minutes,
               QString& bad_text) {
    const QByteArrayView hour_text = Columns(line, hour_column, hour_column + 1);
    const QByteArrayView minute_text = Columns(line, minute_column, minute_column + 1);
    const std::optional<int> hour = Decimal_Int(hour_text);
    if (!hour) {
        bad_text = QString::fromLatin1(hour_text);
        return false;
    }
    const std::optional<int> minute = Decimal_Int(minute_text);
    if (!minute) {
        bad_text = QString::fromLatin1(minute_text);
        return false;
    }
    const int total = *hour * 60 + *minute + correction;
    // Adding a day before the second modulo brings negative totals into range: 00:10 with a
    // correction of -30 gives -20, -20 % 1440 is -20, and adding 1440 gives 1420, which is 23:40.
    minutes = ((total % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return true;
}

QTime Time_Of(int minutes) {
    return QTime(minutes / 60, minutes % 60, 0);
}

}  // namespace

Schedule_Lookup_Result Shedule_Lookup_Text(QByteArrayView file_bytes, const QDate& today,
                                           int first_correction, int second_correction) {
    const int month = today.month();
    const int day = today.day();
    // Month and day become two digits each, so May 14 gives "05.14".
    const char key_text[] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '.',
                             static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
    const QByteArrayView today_key(key_text, sizeof key_text);
    Schedule_Lookup_Result result;
    bool header = true;
    For_Each_Text_Line(file_bytes, [&](QByteArrayView line, QByteArrayView) {
        if (header) {
            header = false;
            return true;
        }
        int first = 0;
        int second = 0;
        // Both times are parsed before the key test, so even today's own line needs valid times to
        // be Found.
        if (!Read_Time(line, 7, 10, first_correction, first, result.bad_text) ||
            !Read_Time(line, 16, 19, second_correction, second, result.bad_text)) {
            result.kind = Schedule_Lookup_Result::Bad_Number;
            return false;
        }
        if (Columns(line, 1, 5) == today_key) {
            result.kind = Schedule_Lookup_Result::Found;
            result.first = Time_Of(first);
            result.second = Time_Of(second);
            return false;
        }
        return true;
    });
    return result;
}
