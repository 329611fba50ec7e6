#pragma once

#include <QList>
#include <QString>
#include <optional>

// What stands behind each port name, for an installer who pins the board to a name: found from
// the ports folder (or the fixed table) and the system's device tree alone, on Windows from what
// the system knows of its COM ports. No device is opened, so listing is safe also on the
// console's port and on a port another program holds.

// The USB device a serial device belongs to, as the device tree describes it. Texts the device
// does not report are empty.
struct Usb_Device {
    QString vendor_id;   // idVendor, four hex digits
    QString product_id;  // idProduct
    QString manufacturer;
    QString product;
    QString serial;

    bool operator==(const Usb_Device&) const = default;
};

struct Listed_Port {
    QString name;  // "COM5"
    // The device the name leads to with every symbolic link resolved ("/dev/ttyUSB0",
    // "/dev/pts/3"). When a ports folder entry leads nowhere (a board unplugged from its
    // /dev/serial/by-id link): the path the entry names, and present is false.
    QString device;
    bool present = true;
    std::optional<Usb_Device> usb;
    QString description;  // the system's own words for the port (Windows: "USB Serial Port")

    bool operator==(const Listed_Port&) const = default;
};

// The port names the program can address from program_dir, in number order, as Port_Names
// resolves them: with a "ports" folder its COMn entries (and, unlike the port search, also
// entries that lead nowhere, marked not present); without it the fixed table over the devices
// in dev_root. USB details come from the device tree under sysfs_root. On Windows: the COM ports
// the system lists, with their descriptions and USB details (the folders are not used).
QList<Listed_Port> List_Ports(const QString& program_dir, const QString& dev_root = QStringLiteral("/dev"),
                              const QString& sysfs_root = QStringLiteral("/sys"));

// The USB device of a serial device: from sysfs_root/class/tty/<device name>/device upwards to
// the first folder that holds idVendor and idProduct, never leaving sysfs_root. None for a
// device that is not on USB (a pseudo-terminal, a built-in port) or not in the tree, and on
// Windows, where List_Ports has the system's details already.
std::optional<Usb_Device> Usb_Device_Of(const QString& device_path,
                                        const QString& sysfs_root = QStringLiteral("/sys"));
