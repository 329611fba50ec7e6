/*
 * Implements the in-memory devices: a Memory_Line attaches to a shared Memory_Device, collects
 * written bytes into lines for the device's script, and reads whatever the device has pending.
 * Device and line point at each other: Deliver and Vanish reach the line through attached, and a
 * line clears attached on destruction only while it is still the one attached. Memory_Ports hands
 * out a line only for a registered device that is not open, so a second opener gets nullptr until
 * Close or Vanish marks it closed.
 */
#include "memory_ports.h"

#include <QTimer>

void Memory_Device::Vanish() {
    // Drop runs before open is cleared here, because Drop returns without signalling once the
    // device is closed.
    if (attached)
        attached->Drop();
    open = false;
}

void Memory_Device::Deliver(const QByteArray& bytes) {
    pending.append(bytes);
    if (attached)
        attached->Notify();
}

Memory_Line::Memory_Line(std::shared_ptr<Memory_Device> device) : device_(std::move(device)) {
    device_->attached = this;
    device_->open = true;
    device_->opens++;
    device_->actions << QStringLiteral("open");
}

Memory_Line::~Memory_Line() {
    if (device_->attached == this)
        device_->attached = nullptr;
}

void Memory_Line::Notify() {
    // Wake a waiting event loop the way a real device's notifier would.
    QTimer::singleShot(0, this, [this] { emit readyRead(); });
}

void Memory_Line::Drop() {
    // Because open is cleared before emitting, lost fires at most once per open.
    if (!device_->open)
        return;
    device_->open = false;
    device_->actions << QStringLiteral("lost");
    emit lost();
}

void Memory_Line::Write_Byte(char byte) {
    // Writes to a closed device are dropped without being recorded.
    if (!device_->open)
        return;
    device_->written.append(byte);
    device_->actions << QStringLiteral("write %1").arg(static_cast<int>(static_cast<unsigned char>(byte)));
    partial_.append(byte);
    // For a line "A=" written with CR LF, "A=" is stored and passed to the script, whose answer is
    // delivered before this Write_Byte returns.
    if (partial_.endsWith("\r\n")) {
        const QByteArray line = partial_.chopped(2);
        partial_.clear();
        device_->lines.append(line);
        if (device_->script) {
            const QByteArray answer = device_->script(line);
            if (!answer.isEmpty())
                device_->Deliver(answer);
        }
    }
}

bool Memory_Line::Read_Byte(char& byte) {
    // A closed device yields nothing even while bytes are pending.
    if (!device_->open || device_->pending.isEmpty())
        return false;
    byte = device_->pending.at(0);
    device_->pending.remove(0, 1);
    return true;
}

void Memory_Line::Purge_Output() {
    device_->actions << QStringLiteral("purge output");
}
void Memory_Line::Purge_Input() {
    device_->actions << QStringLiteral("purge input");
    device_->pending.clear();
}
void Memory_Line::Set_Dtr(bool high) {
    device_->dtr = high;
    device_->actions << QStringLiteral("dtr %1").arg(high ? 1 : 0);
}
void Memory_Line::Set_Rts(bool high) {
    device_->rts = high;
    device_->actions << QStringLiteral("rts %1").arg(high ? 1 : 0);
}
void Memory_Line::Close() {
    // Close leaves attached and the pending bytes as they are.
    device_->open = false;
    device_->actions << QStringLiteral("close");
}

qint64 Memory_Line::Wire_Time_Us(qint64 count) const {
    return Wire_Time_At_Rate_Us(count, device_->baud, device_->parity);
}

std::shared_ptr<Memory_Device> Memory_Ports::Add(const QString& name, Memory_Device::Script script) {
    auto d = std::make_shared<Memory_Device>(std::move(script));
    devices_.insert(name, d);
    return d;
}

std::shared_ptr<Memory_Device> Memory_Ports::device(const QString& name) const {
    return devices_.value(name);
}

std::unique_ptr<Serial_Line> Memory_Ports::Open(const QString& name) {
    // Every name asked for is recorded, including absent and busy ones.
    opened_ << name;
    auto d = devices_.value(name);
    if (!d || d->open)
        return nullptr;  // absent, or busy
    return std::make_unique<Memory_Line>(d);
}

Port_Opener Memory_Ports::Opener() {
    return [this](const QString& name) { return Open(name); };
}
