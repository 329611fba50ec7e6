#pragma once

#include <QString>
#include <QStringList>

// Where the names COM1 to COM256 lead.
//
// On Windows a name is the system's own port. Elsewhere, when a folder "ports" stands in the
// program's folder it alone defines the names: an entry "ports/COMn" (usually a symbolic link to
// a device) is port COMn, and a name without an entry does not exist. Without that folder a fixed
// table applies: COM1 and COM2 are /dev/ttyS0 and /dev/ttyS1, then come the USB converters
// /dev/ttyUSB* and /dev/ttyACM* in number order, then the remaining /dev/ttyS*.
struct Port_Names {
    // The device path for a port name, or an empty text when the name leads nowhere. On Windows
    // the names are the system's, in any case ("com12" is COM12, the device \\.\COM12).
    static QString Device_Path(const QString& port_name, const QString& program_dir);

    // Whether a name given by a user is a port name rather than a device path, and the name as
    // the program writes it (on Windows in capitals: "com12" is "COM12"); an empty text when not.
    static QString Port_Name_Of(const QString& given);

    // The default table's devices from COM3 on, given what /dev holds (for the table above).
    static QStringList Default_Order_From(const QStringList& dev_entries);

    // The n of a name written as the program writes it, "COM1" to "COM256"; 0 for any other text.
    static int Number_Of(const QString& name);
};
