#pragma once

#include <QString>
#include <array>

#include "model/program_settings.h"

// What the program knows besides what its windows show: the settings held in memory, the rows' values,
// the row fitting's memory and the data file's texts. One model per program; it is handed to whoever
// needs it.
struct Program_Model {
    // Start-up and loading guards
    bool Starting = false;   // from the main window's creation to the end of the start-up step
    bool Closing = false;    // set when the main window has saved on closing
    bool Test_Mode = false;  // set once the test dialog has been shown

    // Files
    QString Program_Dir;  // the program's folder, with its trailing separator
    QString Data_File_Name = QStringLiteral("Tablo_data.tbl");

    // The program's settings: the sections "Settings", "Tablo" and "Controller" of the settings file.
    // The windows show them and store into them; the files are written from them.
    Program_Settings settings;

    // The rows' values (row 1 to 10): as typed and fitted, loaded, sent or taken from the board.
    std::array<QString, 10> Board_Values;
    QString& Board_Value(int row) { return Board_Values[row - 1]; }
    int Digit_Count = 3;
    QString Last_Key;
    QString Fit_Previous;  // the previous value that the last row fitting used

    // Data file texts of the latest load, and the content sent or waiting to be sent
    QString Data_Text;
    QString Last_Data_Text;

    // What the session takes besides the settings: the line's rate and parity.
    QString Baud_Text = QStringLiteral("9600");
    QString Parity_Text = QStringLiteral("None");
};
