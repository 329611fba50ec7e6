#include "session/qt_serial_line.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#endif

Qt_Serial_Line::Qt_Serial_Line() {
    connect(&port_, &QSerialPort::readyRead, this, &Serial_Line::readyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError)
            Went_Away();
        else if (error == QSerialPort::ReadError)
            Check_Hangup();
    });
}

// A device whose far end has gone (a pulled USB converter, a closed pseudo-terminal) stays readable
// for ever while every read brings nothing, so the event loop would wake without pause. The port's
// own read notification sees it first: its read fails and it reports a read error. That is where the
// descriptor's state is looked at, and the line closes once only the hang-up is left, after the last
// bytes have been read. No notifier of our own watches the descriptor: with Qt's plain Unix event
// dispatcher a second one on the same descriptor takes the place of the port's, and the port would
// never read again.
void Qt_Serial_Line::Check_Hangup() {
#ifdef Q_OS_UNIX
    if (!port_.isOpen())
        return;
    const int fd = static_cast<int>(port_.handle());
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return;
    int waiting = 0;
    if ((p.revents & POLLIN) && ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0)
        return;  // the port reads what is left first
    Went_Away();
#endif
}

void Qt_Serial_Line::Went_Away() {
    if (!port_.isOpen())
        return;
    port_.close();
    lock_.Release();
    emit lost();
}

std::unique_ptr<Qt_Serial_Line> Qt_Serial_Line::Open(const QString& device_path, int baud, Parity parity,
                                                     Port_Open_Failure* failure) {
    Port_Open_Failure ignored;
    Port_Open_Failure& why = failure ? *failure : ignored;
    why = Port_Open_Failure::Not_Found;
    if (device_path.isEmpty())
        return nullptr;
    std::unique_ptr<Qt_Serial_Line> line(new Qt_Serial_Line);
    why = line->lock_.Acquire(device_path);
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
    line->baud_ = baud;
    line->parity_ = parity;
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

void Qt_Serial_Line::Write_Byte(char byte) {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.putChar(byte);
    port_.flush();  // one byte, one write to the device
}

bool Qt_Serial_Line::Read_Byte(char& byte) {
    if (!port_.isOpen() || port_.bytesAvailable() <= 0)
        return false;
    return port_.getChar(&byte);
}

void Qt_Serial_Line::Purge_Output() {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.clear(QSerialPort::Output);
}
void Qt_Serial_Line::Purge_Input() {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.clear(QSerialPort::Input);
}
void Qt_Serial_Line::Set_Dtr(bool high) {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.setDataTerminalReady(high);
}
void Qt_Serial_Line::Set_Rts(bool high) {
    if (!port_.isOpen())
        return;  // a device that went away was closed already
    port_.setRequestToSend(high);
}
qint64 Qt_Serial_Line::Wire_Time_Us(qint64 count) const {
    return Wire_Time_At_Rate_Us(count, baud_, parity_);
}

void Qt_Serial_Line::Close() {
    port_.close();
    lock_.Release();
}
