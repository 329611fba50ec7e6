#pragma once

#include <QString>
#include <array>

#include "model/program_settings.h"

// What the program knows besides what its windows show: the settings held in memory, the board's
// fields of the latest read answer, the row fitting's memory, the data file's texts and the texts of
// the latest upload's verification. One model per program; it is handed to whoever needs it.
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

    // Board content: Board_Fields 1 to 32 of the latest read answer; 1 to 10 are the row values.
    std::array<QString, 33> Board_Fields;
    QString& Board_Value(int row) { return Board_Fields[row]; }
    int Digit_Count = 3;
    QString Last_Key;
    QString Fit_Previous;  // the previous value that the last row fitting used

    // Data file texts of the latest load, and the content sent or waiting to be sent
    QString Data_Text;
    QString Last_Data_Text;

    // Upload verification
    QString Sent_Values_Text;
    QString Read_Back_Text;

    // What the session takes of the settings: the port it found or was given, the line's rate and
    // parity, and the exchange's attempts and time-out (copies of settings.attempts and .timeout_ms).
    QString Port_Number = QStringLiteral("COM1");
    QString Baud_Text = QStringLiteral("9600");
    QString Parity_Text = QStringLiteral("None");
    int Attempts = 1;
    int Timeout_for_command = 1000;
};
