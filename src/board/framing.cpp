/*
 * Frames outgoing lines and checks incoming ones with the byte-sum checksum, and sorts received
 * lines into reply kinds while a reply is awaited.
 */
#include "board/framing.h"

#include "model/decimal_text.h"

// Each byte counts as unsigned, so a byte above 127 adds 128 to 255 rather than a negative value.
quint32 Line_Checksum(const QByteArray& body) {
    quint32 sum = 0;
    for (const char c : body)
        sum += static_cast<quint8>(c);
    return sum;
}

QByteArray Frame_Command(const QByteArray& body) {
    return body + ';' + QByteArray::number(Line_Checksum(body)) + ";\r\n";
}

bool Check_Line_Checksum(const QByteArray& line) {
    if (line.isEmpty())
        return false;
    // The search starts at index 1, so a ";" in the first position is summed as body, not taken as
    // the separator.
    const qsizetype first = line.indexOf(';', 1);
    if (first < 0)
        return false;
    const qsizetype second = line.indexOf(';', first + 1);
    if (second < 0)
        return false;
    const std::optional<qint64> stated = Decimal_Value(line.mid(first + 1, second - first - 1));
    return stated && *stated == static_cast<qint64>(Line_Checksum(line.left(first)));
}

Reply_Kind Classify_Reply(const QByteArray& reply_line, bool modem_line_flag) {
    // Order matters: a read line wins before the modem checks, and "ERROR" is taken even after a
    // modem line, unlike "OK" and the identity line.
    if (reply_line.startsWith("READ"))
        return Reply_Kind::Read;
    if (reply_line.mid(1, 4) == "CCLK" || reply_line.mid(3, 4) == "CMGL")
        return Reply_Kind::Modem_Line;
    if (reply_line == "OK" && !modem_line_flag)
        return Reply_Kind::Ok;
    if (reply_line.startsWith("Razaz Arira") && !modem_line_flag)
        return Reply_Kind::Identity;
    if (reply_line == "ERROR")
        return Reply_Kind::Error;
    return Reply_Kind::None;
}
