#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "session/serial_line.h"

// The program's one serial port handle. Three states: zero (no port: at start and after
// Close_Port), invalid (the last open failed) and valid. Every function below accepts all three;
// with zero or invalid, reads and writes move no bytes.
struct Serial_Handle {
    enum class State { Zero, Invalid, Valid };
    State state = State::Zero;
    std::unique_ptr<Serial_Line> line;

    bool Is_Zero() const { return state == State::Zero; }
    bool Is_Invalid() const { return state == State::Invalid; }
    bool Is_Valid() const { return state == State::Valid; }
};

// Opens a port by its name ("COM1" to "COM256"); nullptr when it cannot be opened.
using Port_Opener = std::function<std::unique_ptr<Serial_Line>(const QString& port_name)>;

// An opener that may take its time (a Bluetooth serial port can take seconds to open): done gets
// the line, or nullptr when it cannot be opened, either before the opener returns or later from
// the event loop of context's thread; never when context has gone by then.
using Port_Open_Done = std::function<void(std::unique_ptr<Serial_Line> line)>;
using Deferred_Port_Opener =
    std::function<void(const QString& port_name, QObject* context, Port_Open_Done done)>;

// The system's ports: names resolved as Port_Names says from the program's folder, opened at the
// given baud (decimal text) and parity name, 8 data bits, one stop bit, no flow control.
Port_Opener System_Port_Opener(const QString& program_dir, const QString& baud_text,
                               const QString& parity_text);

// The same, opened away from the caller's thread where opening can block (Windows); done comes
// from the event loop of context's thread. Elsewhere done is called before this returns.
Deferred_Port_Opener System_Deferred_Port_Opener(const QString& program_dir, const QString& baud_text,
                                                 const QString& parity_text);

// Opens the named port through the opener, then raises RTS and DTR.
Serial_Handle Open_Port(const Port_Opener& opener, const QString& port_name);
// Takes a line that an opener gave (or nullptr), then raises RTS and DTR.
Serial_Handle Open_Port(std::unique_ptr<Serial_Line> line);

// Lowers DTR and RTS, discards pending input, closes the port; the handle ends at zero. The closed
// line object is destroyed, or handed to *keep when that is given.
void Close_Port(Serial_Handle& handle, std::unique_ptr<Serial_Line>* keep = nullptr);

// What a close and an open of the same port show the board, without letting the port go: lowers
// DTR and RTS and discards pending input, as Close_Port does, then raises RTS and DTR, as Open_Port
// does. Nothing happens on a handle that is not valid.
void Cycle_Port(Serial_Handle& handle);

// Discards pending output, then pending input, then writes the line one byte at a time.
void Write_Command(Serial_Handle& handle, const QByteArray& command_line);

// Takes one received byte if one is waiting; never blocks.
bool Read_Byte(Serial_Handle& handle, char& byte);
