/*
 * Computes how long bytes take on the wire at a line rate, and turns a parity text into its
 * Parity.
 */
#include "session/serial_line.h"

qint64 Serial_Line::Wire_Time_Us(qint64) const {
    return 0;
}

qint64 Wire_Time_At_Rate_Us(qint64 count, int baud, Parity parity) {
    if (baud <= 0 || count <= 0)
        return 0;
    const qint64 bits = count * (parity == Parity::None ? 10 : 11);
    // Rounds up: one byte without parity at 9600 baud is 10 bits, and (10000000 + 9599) / 9600
    // gives 1042 µs.
    return (bits * 1000000 + baud - 1) / baud;
}

Parity Parity_From_Text(const QString& text) {
    if (text == QLatin1String("Odd"))
        return Parity::Odd;
    if (text == QLatin1String("Even"))
        return Parity::Even;
    if (text == QLatin1String("Mark"))
        return Parity::Mark;
    if (text == QLatin1String("Space"))
        return Parity::Space;
    return Parity::None;
}
