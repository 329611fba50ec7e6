#pragma once

#include <QString>
#include <array>

#include "model/program_settings.h"

// What the program knows besides what its windows show: the settings held in memory, the rows' values,
// the row fitting's memory and the data file's texts. One model per program; it is handed to whoever
// needs it.
struct Program_Model {
    // Start-up and loading guards
    bool Starting = false;          // from the main window's creation to the end of the start-up step
    bool Settings_Loading = false;  // while a settings loader runs
    bool Settings_Sending = false;  // while the controller settings line is built
    bool Closing = false;           // set when the main window has saved on closing
    bool Test_Mode = false;         // set once the test dialog has been shown

    // Files
    QString Program_Dir;  // the program's folder, with its trailing separator
    QString Data_File_Name = QStringLiteral("Tablo_data.tbl");

    // Times of the automatic schedule, "hh:mm:ss"
    QString Morning_Time = QStringLiteral("00:00:00");
    QString Evening_Time = QStringLiteral("00:00:00");
    QString OFF_Time = QStringLiteral("00:00:00");
    QString ON_Time = QStringLiteral("00:00:00");

    // The rows' values (row 1 to 10): as typed and fitted, loaded, sent or taken from the board.
    std::array<QString, 10> Board_Values;
    QString& Board_Value(int row) { return Board_Values[row - 1]; }
    int Digit_Count = 3;
    QString Last_Key;
    bool Fit_Guard = false;
    QString Fit_Previous;  // the previous value that the last row fitting used

    // Data file texts of the latest load, and the content sent or waiting to be sent
    QString Data_Text;
    QString Last_Data_Text;

    // Settings held in memory. The board session takes its attempts and time-out from settings.
    Program_Settings settings;
    QString Baud_Text = QStringLiteral("9600");
    QString Parity_Text = QStringLiteral("None");
    int Auto_Load_Intvl = 5000;
    bool Send_If_Changed = false;
};
