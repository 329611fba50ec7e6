#pragma once

#include <QObject>
#include <QString>

// One open serial line as the program needs it: one-byte writes and reads, discarding pending
// input and output, and the two modem-control lines. Reads never block; a line that has bytes
// to deliver emits readyRead(), and one whose device went away closes itself and emits lost().
class Serial_Line : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~Serial_Line() override = default;

    virtual void Write_Byte(char byte) = 0;
    virtual bool Read_Byte(char& byte) = 0;  // false when nothing is waiting
    virtual void Purge_Output() = 0;
    virtual void Purge_Input() = 0;
    virtual void Set_Dtr(bool high) = 0;
    virtual void Set_Rts(bool high) = 0;
    virtual void Close() = 0;
    // How long count bytes take to go out at the rate the line was opened with, in microseconds:
    // the driver takes written bytes at once and puts them on the wire at that rate. Zero for a
    // line that has no rate of its own.
    virtual qint64 Wire_Time_Us(qint64 count) const;
    // Whether bytes have come that the line has not told yet. On Windows a read that completes while
    // the system runs a loop of its own (a window being dragged or resized) is told only when the
    // program's event loop waits again; until then an answer may be there although nothing was told.
    virtual bool Bytes_Held_Back() const { return false; }

  signals:
    void readyRead();
    void lost();  // the device went away (a pulled cable, a closed pseudo-terminal); the line is closed
};

enum class Parity { None, Odd, Even, Mark, Space };

// "Odd", "Even", "Mark" and "Space" name their parity; any other text means none.
Parity Parity_From_Text(const QString& text);

// The wire time of count bytes at baud bits a second, in microseconds, rounded up: each byte is a
// start bit, 8 data bits, the parity bit when there is one, and one stop bit. Zero when baud is not
// positive.
qint64 Wire_Time_At_Rate_Us(qint64 count, int baud, Parity parity);
