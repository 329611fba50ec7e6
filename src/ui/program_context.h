#pragma once

#include <QDate>
#include <functional>

#include "files/text_editor.h"
#include "model/clock.h"
#include "model/program_model.h"
#include "ui/notify.h"

class Board_Session;
class TForm1;
class TForm2;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;

// What the windows of one program share: the model, the board session, the notices and each other.
// The program makes one and hands it to every window it creates; nothing reaches it otherwise.
struct Program_Context : Program_Model {
    Board_Session* session = nullptr;
    Notices notices;
    // The data file was loaded into the rows while a Read ran: the newer rows stay, the board's
    // older values do not replace them.
    bool Rows_Loaded_During_Read = false;

    // Today's date, for the schedule lookup; a test hands in a fixed day.
    std::function<QDate()> today = Today;
    // Starts a program without waiting for it (the text editor); a test hands in a recorder.
    Detached_Starter start_detached = Start_Detached;

    // The windows, created in this order and alive until the program ends.
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm10* Form10 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TForm13* Form13 = nullptr;
};
