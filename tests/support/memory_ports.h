#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "session/comm_functions.h"
#include "session/serial_line.h"

// In-memory serial devices for tests: a registry of named devices that the session opens instead
// of real ones. A device records everything done to it (one-byte
// writes, purges, modem lines) and answers each complete line written to it through its script.
class Memory_Device {
  public:
    // Given a line written to the device (without CR LF), the bytes it answers; empty for silence.
    using Script = std::function<QByteArray(const QByteArray& line)>;

    explicit Memory_Device(Script script = {}) : script(std::move(script)) {}

    Script script;
    QList<QString> actions;   // "open", "write <byte>", "purge output", "purge input", "dtr 1", ...
    QByteArray written;       // every byte written since creation
    QList<QByteArray> lines;  // every complete line written, without CR LF
    bool dtr = false, rts = false, open = false;
    int baud = 0;  // the rate its line says it sends at; 0: bytes cross at once
    Parity parity = Parity::None;
    int opens = 0;

    void Deliver(const QByteArray& bytes);  // bytes that arrive from the device's side
    void Vanish();                          // the device goes away: an open line closes and says so
    QByteArray pending;                     // bytes waiting to be read
    bool held_back = false;                 // bytes have come that the line has not told yet
    class Memory_Line* attached = nullptr;
};

class Memory_Line : public Serial_Line {
    Q_OBJECT
  public:
    explicit Memory_Line(std::shared_ptr<Memory_Device> device);
    ~Memory_Line() override;

    void Write_Byte(char byte) override;
    bool Read_Byte(char& byte) override;
    void Purge_Output() override;
    void Purge_Input() override;
    void Set_Dtr(bool high) override;
    void Set_Rts(bool high) override;
    void Close() override;
    qint64 Wire_Time_Us(qint64 count) const override;
    bool Bytes_Held_Back() const override { return device_->held_back; }

    void Notify();
    void Drop();  // the device went away

  private:
    std::shared_ptr<Memory_Device> device_;
    QByteArray partial_;
};

// A registry of named in-memory devices: a port name that is not registered does not exist, and
// a device that is already open is busy.
class Memory_Ports {
  public:
    std::shared_ptr<Memory_Device> Add(const QString& name, Memory_Device::Script script = {});
    std::shared_ptr<Memory_Device> device(const QString& name) const;
    QStringList opened() const { return opened_; }  // every name opened, in order

    std::unique_ptr<Serial_Line> Open(const QString& name);
    // Opens names from this registry (the registry must outlive what it returns).
    Port_Opener Opener();

  private:
    QHash<QString, std::shared_ptr<Memory_Device>> devices_;
    QStringList opened_;
};
