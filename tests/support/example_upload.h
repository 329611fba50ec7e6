#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The upload the tests send: ten rows of which the last two are disabled, at three digits, as the
// main window holds them, as they go on the wire (five digits each, a disabled row as zeros), the
// values line, and a settings line the board takes.
namespace Example_Upload {
inline const std::array<QString, 10> kRows = {"2.65", "2.70", "3.05", "3.12", "1.99",
                                              "2.01", "100",  "2.50", "7.77", "8.88"};
inline constexpr std::array<bool, 10> kEnabled = {true, true, true, true,  true,
                                                  true, true, true, false, false};
inline const std::array<QByteArray, 10> kSent = {"2.6500", "2.7000", "3.0500", "3.1200", "1.9900",
                                                 "2.0100", "10000",  "2.5000", "00000",  "00000"};
inline const QByteArray kSendLine =
    "SEND=2.6500,2.7000,3.0500,3.1200,1.9900,2.0100,10000,2.5000,00000,00000,";
// A data file whose rows go as kSent under the default row enables (row 8 written unfitted, row 10
// empty).
inline const QByteArray kData_File =
    "2.65\r\n2.70\r\n3.05\r\n3.12\r\n1.99\r\n2.01\r\n100\r\n2.5\r\n7.77\r\n\r\n";
inline const QByteArray kSettingsLine = "SETS=3,3,1,360,1230,250,5,4,1,1380,420,0,0,1,1,10,0,1,1,";
}  // namespace Example_Upload
