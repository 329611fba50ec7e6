#pragma once

#include <QString>

// The command's text output. On a Windows console the text goes to the console as Unicode, so that
// Georgian and every other script shows whatever the console's code page; everywhere else, and when
// the output is redirected to a file or a pipe, it is written as UTF-8 bytes.
void Write_Out(const QString& text);
void Write_Err(const QString& text);
