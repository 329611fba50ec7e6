#pragma once

#include <memory>

class Board_Session;

#include "session/comm_functions.h"
#include "ui/auto_controls.h"
#include "ui/error_dialogs.h"
#include "ui/main_operations.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/settings_dialog.h"
#include "ui/tablo_type.h"
#include "ui/test_dialog.h"

// One program: its model and board session, and its windows, created in their fixed order and alive
// until the program ends, wired to the session.
class Program {
  public:
    // Ports are opened through opener; by default the system's ports named from the program's folder.
    explicit Program(Port_Opener opener = {});

    Program_Context context;  // the model, the notices and the windows' pointers to each other
    ~Program();

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm8> Form8;
    std::unique_ptr<TForm9> Form9;
    std::unique_ptr<TForm10> Form10;
    std::unique_ptr<TForm11> Form11;
    std::unique_ptr<TForm12> Form12;
    std::unique_ptr<TForm13> Form13;
    Window_Host host;
    std::unique_ptr<Board_Session> session;
};

// Application title and settings of the process, before any window is made.
void Init_Application();
