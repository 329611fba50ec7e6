// The main window's Write and Read buttons.
#include "ui/main_operations.h"
#include "ui/main_window.h"
#include "ui/run_handler.h"

void TForm1::Btn_Send_Click() {
    Run_Handler(Upload_Values);
}

void TForm1::Btn_Read_Click() {
    Run_Handler(Read_Values);
}
