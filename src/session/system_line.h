#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "session/device_lock.h"
#include "session/serial_line.h"

// The system's own serial line: QSerialPort on Linux, the Win32 communications calls on Windows.

// Opens the device at baud, 8 data bits, the parity, one stop bit, no flow control, holding it
// against any other holder (Device_Lock) until it closes. nullptr when it cannot be opened; then
// *failure, when given, says why (None after a success).
std::unique_ptr<Serial_Line> Open_System_Line(const QString& device_path, int baud, Parity parity,
                                              Port_Open_Failure* failure = nullptr);

// The same, for a caller that must not wait: where an open can block (Windows: a Bluetooth port
// takes seconds) the device is opened on a thread of its own and done is called from the main
// thread's event loop, where context must live, or not at all when context has gone (the line is
// then closed). Where
// an open cannot block, done is called before this returns.
using System_Line_Done = std::function<void(std::unique_ptr<Serial_Line> line, Port_Open_Failure failure)>;
void Open_System_Line_Deferred(const QString& device_path, int baud, Parity parity, QObject* context,
                               System_Line_Done done);
