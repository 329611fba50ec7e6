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

  signals:
    void readyRead();
    void lost();  // the device went away (a pulled cable, a closed pseudo-terminal); the line is closed
};

enum class Parity { None, Odd, Even, Mark, Space };

// "Odd", "Even", "Mark" and "Space" name their parity; any other text means none.
Parity Parity_From_Text(const QString& text);
