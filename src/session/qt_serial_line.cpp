#include "session/qt_serial_line.h"

Qt_Serial_Line::Qt_Serial_Line() {
    connect(&port_, &QSerialPort::readyRead, this, &Serial_Line::readyRead);
    // A device that went away keeps signalling that it can be read; closing it stops that, and the
    // exchange that waits on it ends at its deadline.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError || !port_.isOpen())
            return;
        port_.close();
        emit lost();
    });
}

std::unique_ptr<Qt_Serial_Line> Qt_Serial_Line::open(const QString& device_path, int baud, Parity parity,
                                                     Port_Open_Failure* failure) {
    Port_Open_Failure ignored;
    Port_Open_Failure& why = failure ? *failure : ignored;
    why = Port_Open_Failure::Not_Found;
    if (device_path.isEmpty())
        return nullptr;
    std::unique_ptr<Qt_Serial_Line> line(new Qt_Serial_Line);
    why = line->lock_.acquire(device_path);
    if (why != Port_Open_Failure::None)
        return nullptr;
    QSerialPort& p = line->port_;
    p.setPortName(device_path);
    if (!p.open(QIODevice::ReadWrite)) {
        switch (p.error()) {
            case QSerialPort::DeviceNotFoundError:
                why = Port_Open_Failure::Not_Found;
                break;
            case QSerialPort::PermissionError:
                // The device itself just opened for the lock: what refuses now is another
                // holder's claim that the serial port library keeps (its lock file, TIOCEXCL).
                why = Port_Open_Failure::Busy;
                break;
            default:
                why = Port_Open_Failure::Other;
                break;
        }
        return nullptr;
    }
    // Results of the line settings are not acted on: a pseudo-terminal refuses some of them and
    // still carries the bytes.
    p.setBaudRate(baud);
    p.setDataBits(QSerialPort::Data8);
    switch (parity) {
        case Parity::Odd:
            p.setParity(QSerialPort::OddParity);
            break;
        case Parity::Even:
            p.setParity(QSerialPort::EvenParity);
            break;
        case Parity::Mark:
            p.setParity(QSerialPort::MarkParity);
            break;
        case Parity::Space:
            p.setParity(QSerialPort::SpaceParity);
            break;
        case Parity::None:
            p.setParity(QSerialPort::NoParity);
            break;
    }
    p.setStopBits(QSerialPort::OneStop);
    p.setFlowControl(QSerialPort::NoFlowControl);
    p.setReadBufferSize(2048);
    return line;
}

void Qt_Serial_Line::writeByte(char byte) {
    port_.putChar(byte);
    port_.flush();  // one byte, one write to the device
}

bool Qt_Serial_Line::readByte(char& byte) {
    if (port_.bytesAvailable() <= 0)
        return false;
    return port_.getChar(&byte);
}

void Qt_Serial_Line::purgeOutput() {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.clear(QSerialPort::Output);
}
void Qt_Serial_Line::purgeInput() {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.clear(QSerialPort::Input);
}
void Qt_Serial_Line::setDtr(bool high) {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.setDataTerminalReady(high);
}
void Qt_Serial_Line::setRts(bool high) {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.setRequestToSend(high);
}
void Qt_Serial_Line::close() {
    port_.close();
    lock_.release();
}
