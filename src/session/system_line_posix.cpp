/*
 * On this platform the system line is a Qt_Serial_Line; the deferred open runs at once, ignores
 * context and calls done before it returns.
 */
#include "session/qt_serial_line.h"
#include "session/system_line.h"

std::unique_ptr<Serial_Line> Open_System_Line(const QString& device_path, int baud, Parity parity,
                                              Port_Open_Failure* failure) {
    return Qt_Serial_Line::Open(device_path, baud, parity, failure);
}

// Opening a device node does not wait here: QSerialPort opens without blocking.
void Open_System_Line_Deferred(const QString& device_path, int baud, Parity parity, QObject*,
                               System_Line_Done done) {
    // Starts at None; Open puts the reason here when the open fails.
    Port_Open_Failure failure = Port_Open_Failure::None;
    auto line = Open_System_Line(device_path, baud, parity, &failure);
    done(std::move(line), failure);
}
