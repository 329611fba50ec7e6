#pragma once

#include <memory>

#include "ui/auto_controls.h"
#include "ui/error_dialogs.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/tablo_type.h"
#include "ui/test_dialog.h"

// The program's windows, created in their fixed order and alive until the program ends, and
// the wiring of the board link to them.
class Program {
  public:
    Program();
    ~Program();

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm8> Form8;
    std::unique_ptr<TForm9> Form9;
    std::unique_ptr<TForm10> Form10;
    std::unique_ptr<TForm11> Form11;
    std::unique_ptr<TForm12> Form12;
    std::unique_ptr<TForm13> Form13;
};

// Application title and settings of the process, before any window is made.
void Init_Application();
