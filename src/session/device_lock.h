#pragma once

#include <QString>

// Why a port did not open.
enum class Port_Open_Failure {
    None,       // it opened
    Not_Found,  // no such device (no name, a link that leads nowhere, a device unplugged)
    Busy,       // another holder has the device, in this process or another
    Other,      // refused for another reason (permissions, not a device the line can use)
};

// One board, one holder: an exclusive claim on a device, whatever path reaches it. The path is
// resolved through every symbolic link (ports/COM5, /dev/serial/by-id/..., /dev/pts/N all lead
// to the one device node), and the node is locked with flock() on a descriptor of its own. The
// lock belongs to that open descriptor: a second claim fails also inside the same process, root
// is held off as anyone else (unlike TIOCEXCL), and the system drops it when the holder closes it
// or dies. The descriptor is not inherited by programs the holder starts.
class Device_Lock {
  public:
    Device_Lock() = default;
    ~Device_Lock();
    Device_Lock(const Device_Lock&) = delete;
    Device_Lock& operator=(const Device_Lock&) = delete;
    Device_Lock(Device_Lock&& other) noexcept;
    Device_Lock& operator=(Device_Lock&& other) noexcept;

    // Claims the device that path leads to, giving up any claim held before. None when held.
    Port_Open_Failure Acquire(const QString& path);
    void Release();

    bool held() const { return !device_.isEmpty(); }
    // The device's own path while held ("/dev/ttyUSB0").
    const QString& device() const { return device_; }

  private:
    int fd_ = -1;
    QString device_;
};
