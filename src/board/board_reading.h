#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

#include "board/event_line.h"
#include "board/settings_line.h"

// What the board holds, as its answer to "READ=" tells it: the ten rows, the event data and the
// controller's settings. The texts are kept as the board sent them; the settings also as numbers.
struct Board_Reading {
    std::array<QByteArray, 10> rows;      // fields 1 to 10
    Board_Event event;                    // fields 11 to 13: name, first code, second code
    std::array<QByteArray, 19> settings;  // fields 14 to 32, in the order of the settings line
    Controller_Codes controller;          // the same settings as numbers

    bool operator==(const Board_Reading&) const = default;
};

// A read answer taken apart once.
struct Read_Answer {
    enum class Verdict {
        Valid,         // the checksum holds, 32 fields of the grammar, settings that can be applied
        Bad_Checksum,  // taken as no answer: nothing was looked at
        Bad_Answer,    // a field breaks the grammar, fewer than 32 fields, or settings out of range
    };
    Verdict verdict = Verdict::Bad_Checksum;
    // The fields taken from the front of the answer, field 1 first, whatever the verdict: a field that
    // is too long or empty ends them. All 32 when the answer is valid.
    QList<QByteArray> fields_taken;
    std::optional<Board_Reading> reading;  // when valid
};

// Takes a line from the board that begins with "READ" (without its CR LF).
Read_Answer Parse_Read_Answer(const QByteArray& reply_line);

// The rows (1 to 10) where the board does not hold the text that went, or would go, on the wire for
// them. Texts are compared byte for byte: a disabled row goes as "00000", so a board that shows
// "0.000" there differs; "2.650" is not "2.6500".
QList<int> Rows_That_Differ(const Board_Reading& reading, const std::array<QByteArray, 10>& wire_rows);
bool Holds_Rows(const Board_Reading& reading, const std::array<QByteArray, 10>& wire_rows);

// The reading in the command's JSON: "rows" (10), "events" (3) and "settings" (19), each an array of the
// texts as the board sent them; without a reading the three arrays are empty.
void Put_Reading_Json(QJsonObject& object, const std::optional<Board_Reading>& reading);

// The reading as the command's text lists it: "row N TEXT" for each row, "events A,B,C" and
// "settings S1,...,S19".
QStringList Reading_Text_Lines(const Board_Reading& reading);
