#pragma once

#include <QSerialPort>
#include <memory>

#include "session/device_lock.h"
#include "session/serial_line.h"

// The real serial line, on QSerialPort.
class Qt_Serial_Line : public Serial_Line {
    Q_OBJECT
  public:
    // Opens the device at 8 data bits, one stop bit, no flow control, holding it against any other
    // open by this program (Device_Lock) until close(). nullptr when it cannot be opened; then
    // *failure, when given, says why (and None after a success).
    static std::unique_ptr<Qt_Serial_Line> Open(const QString& device_path, int baud, Parity parity,
                                                Port_Open_Failure* failure = nullptr);

    void Write_Byte(char byte) override;
    bool Read_Byte(char& byte) override;
    void Purge_Output() override;
    void Purge_Input() override;
    void Set_Dtr(bool high) override;
    void Set_Rts(bool high) override;
    void Close() override;
    qint64 Wire_Time_Us(qint64 count) const override;

  private:
    Qt_Serial_Line();
    void Check_Hangup();
    void Went_Away();
    Device_Lock lock_;  // declared first: released after the port has closed
    QSerialPort port_;
    int baud_ = 0;
    Parity parity_ = Parity::None;
};
