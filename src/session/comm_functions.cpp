/*
 * Builds the port openers and the handle operations on top of Serial_Line. Each opener turns a
 * port name into a device path and opens it at the baud and parity parsed once from text.
 * Open_Port wraps the result in a handle: Valid with RTS then DTR raised, or Invalid when there is
 * no line. Close_Port and Cycle_Port first lower DTR and RTS and discard input. Write_Command and
 * Read_Byte move no bytes when the handle has no line.
 */
#include "session/comm_functions.h"

#include "session/port_names.h"
#include "session/system_line.h"

namespace {

struct Line_Settings {
    int baud = 9600;
    Parity parity = Parity::None;
};

Line_Settings Settings_From(const QString& baud_text, const QString& parity_text) {
    Line_Settings s;
    bool numeric = false;
    const int baud = baud_text.toInt(&numeric);
    // Any text that is not a positive decimal number ("abc", "0", "-5") keeps the default of 9600.
    if (numeric && baud > 0)
        s.baud = baud;  // the program always passes "9600"
    s.parity = Parity_From_Text(parity_text);
    return s;
}

// A close lowers DTR and RTS and discards what came in; an open raises RTS and DTR.
void Lower_Modem_Lines(Serial_Line& line) {
    line.Set_Dtr(false);
    line.Set_Rts(false);
    line.Purge_Input();
}

void Raise_Modem_Lines(Serial_Line& line) {
    line.Set_Rts(true);
    line.Set_Dtr(true);
}

}  // namespace

Port_Opener System_Port_Opener(const QString& program_dir, const QString& baud_text,
                               const QString& parity_text) {
    const Line_Settings s = Settings_From(baud_text, parity_text);
    // The settings are captured by value, so they are parsed once when the opener is made, not at
    // each open.
    return [program_dir, s](const QString& port_name) -> std::unique_ptr<Serial_Line> {
        return Open_System_Line(Port_Names::Device_Path(port_name, program_dir), s.baud, s.parity);
    };
}

Deferred_Port_Opener System_Deferred_Port_Opener(const QString& program_dir, const QString& baud_text,
                                                 const QString& parity_text) {
    const Line_Settings s = Settings_From(baud_text, parity_text);
    return [program_dir, s](const QString& port_name, QObject* context, Port_Open_Done done) {
        Open_System_Line_Deferred(Port_Names::Device_Path(port_name, program_dir), s.baud, s.parity, context,
                                  [done = std::move(done)](std::unique_ptr<Serial_Line> line,
                                                           Port_Open_Failure) { done(std::move(line)); });
    };
}

Serial_Handle Open_Port(const Port_Opener& opener, const QString& port_name) {
    // An empty opener counts as a failed open and yields an Invalid handle.
    return Open_Port(opener ? opener(port_name) : nullptr);
}

Serial_Handle Open_Port(std::unique_ptr<Serial_Line> line) {
    Serial_Handle handle;
    handle.line = std::move(line);
    if (!handle.line) {
        handle.state = Serial_Handle::State::Invalid;
        return handle;
    }
    handle.state = Serial_Handle::State::Valid;
    Raise_Modem_Lines(*handle.line);
    return handle;
}

void Cycle_Port(Serial_Handle& handle) {
    if (!handle.Is_Valid() || !handle.line)
        return;
    Lower_Modem_Lines(*handle.line);
    Raise_Modem_Lines(*handle.line);
}

void Close_Port(Serial_Handle& handle, std::unique_ptr<Serial_Line>* keep) {
    if (handle.line) {
        Lower_Modem_Lines(*handle.line);
        handle.line->Close();
        // Handing the line to *keep lets the closed object live on; the reset then finds nothing
        // left to destroy.
        if (keep)
            *keep = std::move(handle.line);
        handle.line.reset();
    }
    handle.state = Serial_Handle::State::Zero;
}

void Write_Command(Serial_Handle& handle, const QByteArray& command_line) {
    if (!handle.line)
        return;
    // Both buffers are emptied first, so leftover bytes from an earlier exchange cannot be mixed
    // into this command or its reply.
    handle.line->Purge_Output();
    handle.line->Purge_Input();
    for (char c : command_line)
        handle.line->Write_Byte(c);
}

bool Read_Byte(Serial_Handle& handle, char& byte) {
    return handle.line && handle.line->Read_Byte(byte);
}
