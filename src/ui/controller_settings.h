#pragma once

#include <QByteArray>

struct Program_Context;

// The controller settings line that an upload sends, bare: the settings' controller values take what
// sending does to them first (Prepare_For_Sending), the windows show them, and the line is built from
// them, so that the program holds, shows and saves what went out.
QByteArray Settings_Line_For_Sending(Program_Context& a);
