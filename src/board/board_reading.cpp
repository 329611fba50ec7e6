/*
 * Turns the board's answer to the read request into a Board_Reading and presents it.
 * Parse_Read_Answer checks the checksum first, then hands the line to Parse_Read_Fields and
 * Settings_Fields_Usable, and only when both pass does it copy fields 1 to 32 into rows, event and
 * settings. The comparison, JSON and text functions then work on that reading.
 */
#include "board/board_reading.h"

#include <QJsonArray>

#include "board/framing.h"
#include "board/read_answer.h"
#include "model/decimal_text.h"

namespace {

constexpr int kFieldCount = 32;

// fromLatin1 maps each byte to the code point of the same value, so every byte of the board's text
// survives into the JSON string.
QJsonArray Json_Texts(const QByteArray* texts, int count) {
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QString::fromLatin1(texts[i]));
    return array;
}

}  // namespace

Read_Answer Parse_Read_Answer(const QByteArray& reply_line) {
    Read_Answer answer;
    // A line that fails its checksum counts as no answer, so fields_taken stays empty and no field
    // is looked at.
    if (!Check_Line_Checksum(reply_line)) {
        answer.verdict = Read_Answer::Verdict::Bad_Checksum;
        return answer;
    }
    // The fields that the parse takes stay as they are; the others keep a mark that no field can be,
    // since a field is never empty.
    Board_Field_Array fields;
    const bool grammar = Parse_Read_Fields(reply_line, fields) == Answer_Grammar::Valid;
    // Parse_Read_Fields stores fields from index 1 on without gaps, and each one it stores is
    // non-empty, so the first empty slot ends what it took; a too-long field 5 leaves fields 1 to
    // 4.
    for (int i = 1; i <= kFieldCount && !fields[i].isEmpty(); ++i)
        answer.fields_taken << fields[i];
    if (!grammar || !Settings_Fields_Usable(fields)) {
        answer.verdict = Read_Answer::Verdict::Bad_Answer;
        return answer;
    }
    Board_Reading r;
    for (int i = 0; i < 10; ++i)
        r.rows[i] = fields[1 + i];
    r.event = {fields[11], fields[12], fields[13]};
    // The values follow fields 14 to 32 in order, the order From_Values expects.
    std::array<int, Controller_Codes::kCount> values{};
    for (int i = 0; i < Controller_Codes::kCount; ++i) {
        r.settings[i] = fields[14 + i];
        values[i] = *Decimal_Int(fields[14 + i]);  // usable: each is a decimal integer
    }
    r.controller = Controller_Codes::From_Values(values);
    answer.verdict = Read_Answer::Verdict::Valid;
    answer.reading = r;
    return answer;
}

// Row numbers are 1-based: a mismatch in rows[2] reports row 3.
QList<int> Rows_That_Differ(const Board_Reading& reading, const std::array<QByteArray, 10>& wire_rows) {
    QList<int> rows;
    for (int row = 1; row <= 10; ++row)
        if (reading.rows[row - 1] != wire_rows[row - 1])
            rows << row;
    return rows;
}

// Holds exactly when Rows_That_Differ would return an empty list, tested as one array comparison.
bool Holds_Rows(const Board_Reading& reading, const std::array<QByteArray, 10>& wire_rows) {
    return reading.rows == wire_rows;
}

void Put_Reading_Json(QJsonObject& object, const std::optional<Board_Reading>& reading) {
    // Without a reading the three keys are still written, so the JSON has the same shape either
    // way.
    if (!reading) {
        object.insert(QStringLiteral("rows"), QJsonArray());
        object.insert(QStringLiteral("events"), QJsonArray());
        object.insert(QStringLiteral("settings"), QJsonArray());
        return;
    }
    const QByteArray events[] = {reading->event.name, reading->event.first_code, reading->event.second_code};
    object.insert(QStringLiteral("rows"), Json_Texts(reading->rows.data(), 10));
    object.insert(QStringLiteral("events"), Json_Texts(events, 3));
    object.insert(QStringLiteral("settings"), Json_Texts(reading->settings.data(), Controller_Codes::kCount));
}

QStringList Reading_Text_Lines(const Board_Reading& reading) {
    QStringList lines;
    for (int row = 1; row <= 10; ++row)
        lines << QStringLiteral("row %1 %2").arg(row).arg(QString::fromLatin1(reading.rows[row - 1]));
    lines << QStringLiteral("events %1,%2,%3")
                 .arg(QString::fromLatin1(reading.event.name), QString::fromLatin1(reading.event.first_code),
                      QString::fromLatin1(reading.event.second_code));
    QStringList settings;
    for (const QByteArray& field : reading.settings)
        settings << QString::fromLatin1(field);
    lines << QStringLiteral("settings %1").arg(settings.join(QLatin1Char(',')));
    return lines;
}
