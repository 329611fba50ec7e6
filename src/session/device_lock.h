#pragma once

#include <QString>

// Why a port did not open.
enum class Port_Open_Failure {
    None,       // it opened
    Not_Found,  // no such device (no name, a link that leads nowhere, a device unplugged)
    Busy,       // another holder has the device, in this process or another
    Other,      // refused for another reason (permissions, not a device the line can use)
};

// One board, one holder: an exclusive claim on a device, whatever path reaches it. A second claim
// fails also inside the same process, and the system drops the claim when its holder closes it or
// dies, however it dies. Programs the holder starts do not inherit it.
//
// Linux: the path is resolved through every symbolic link (ports/COM5, /dev/serial/by-id/...,
// /dev/pts/N all lead to the one device node), and the node is locked with flock() on a descriptor
// of its own; root is held off as anyone else (unlike TIOCEXCL).
//
// Windows: the claim is a named kernel object per port, "Global\Morvane-COM5"; whoever creates it
// holds the port, and it exists for as long as its creator keeps its handle. It does not rely on
// the system refusing a second open of the port (Wine does not refuse it), and the names are
// case-insensitive as the system's port names are ("com5", "\\.\COM5" and "COM5" are one port).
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
    // The device's own path while held ("/dev/ttyUSB0", "\\.\COM5").
    const QString& device() const { return device_; }

  private:
    qintptr handle_ = -1;  // the locked descriptor (Linux) or the claim object's handle (Windows)
    QString device_;
};
