// A line from the board: the checksum test, the reply classification, the event line and the
// read answer's grammar and settings check, and the reading taken from it with what it does to the
// program's values.
#include <cstddef>
#include <cstdint>

#include "board/board_reading.h"
#include "board/event_line.h"
#include "board/framing.h"
#include "board/read_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check_Line_Checksum(line);
    Classify_Reply(line, false);
    Classify_Reply(line, true);
    Parse_Event_Line(line);
    Board_Field_Array fields;
    if (Parse_Read_Fields(line, fields) == Answer_Grammar::Valid)
        Settings_Fields_Usable(fields);
    const Read_Answer answer = Parse_Read_Answer(line);
    if (answer.reading) {
        Controller_Values values;
        Apply_Controller_Codes(values, answer.reading->controller);
        Build_Settings_Line(answer.reading->controller);
        QJsonObject json;
        Put_Reading_Json(json, answer.reading);
        Reading_Text_Lines(*answer.reading);
    }
    return 0;
}
