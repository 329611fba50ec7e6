/*
 * Words every result of the command. Report_Output turns a Cli_Report into stderr and stdout
 * lines, or into one compact JSON object. Bad_Input_Json and Ports_Output give the refusal and
 * port-listing forms, and Exit_Status_For maps an outcome to the exit codes. Differing rows come
 * from comparing the board's reading with the expected wire rows. They are listed in JSON for
 * verify only, and in text for verify and for a send that ended in Differs.
 */
#include "cli/cli_printer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString Compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QList<int> Differing_Rows(const Cli_Report& r) {
    // Without a reading there is nothing to compare, so no row differs. Rows are numbered from 1,
    // as Reading_Lines indexes rows[row - 1].
    return r.reading ? Rows_That_Differ(*r.reading, r.expected) : QList<int>();
}

QString Report_Json(const Cli_Report& r) {
    QJsonObject o{{"port", r.port}, {"outcome", Outcome_Word(r.outcome)}};
    // The reading's fields are left to Put_Reading_Json, which Bad_Input_Json also uses with
    // nullopt, so both objects share one helper.
    Put_Reading_Json(o, r.reading);
    QJsonArray differs;
    // For read and send the array stays empty, but the "differs" key is still written.
    if (r.command == Cli_Command::Verify)
        for (int row : Differing_Rows(r))
            differs.append(row);
    o.insert("differs", differs);
    if (!r.port_failure.isEmpty())
        o.insert("error", r.port_failure);
    return Compact(o);
}

// The reading: all of it, or (with_differs) the rows that differ from the data file's.
void Reading_Lines(const Cli_Report& r, bool with_differs, QStringList& out) {
    if (!r.reading)
        return;
    if (with_differs) {
        const QList<int> rows = Differing_Rows(r);
        for (int row : rows)
            out << QStringLiteral("row %1 differs: board %2, data file %3")
                       .arg(row)
                       .arg(QString::fromLatin1(r.reading->rows[row - 1]),
                            QString::fromLatin1(r.expected[row - 1]));
        // The all-clear line is written only for Ok. An empty list with another outcome prints
        // nothing here, because its failure went to stderr.
        if (rows.isEmpty() && r.outcome == Outcome::Ok)
            out << QStringLiteral("%1 holds the data file's rows").arg(r.port);
        return;
    }
    out << QStringLiteral("port %1").arg(r.port);
    out << Reading_Text_Lines(*r.reading);
}

}  // namespace

Cli_Output Report_Output(const Cli_Report& r, bool json) {
    Cli_Output o;
    // A missing port is told on stderr in JSON mode as well, where the same text also goes into
    // the object's "error".
    if (r.outcome == Outcome::No_Port && !r.port_failure.isEmpty())
        o.err << r.port_failure;
    if (json) {
        o.out << Report_Json(r);
        return o;
    }
    // No_Port does not count as failed because its reason was already put on stderr above, so it
    // is not told twice.
    const bool failed = r.outcome != Outcome::Ok && r.outcome != Outcome::No_Port;
    if (r.command == Cli_Command::Send) {
        if (r.outcome == Outcome::Ok)
            o.out << QStringLiteral("sent to %1: ok").arg(r.port);
        else if (failed)
            o.err << QStringLiteral("sending to %1: %2").arg(r.port, Outcome_Word(r.outcome));
        if (r.outcome == Outcome::Differs)
            Reading_Lines(r, true, o.out);
        return o;
    }
    if (failed)
        o.err << QStringLiteral("reading %1: %2").arg(r.port, Outcome_Word(r.outcome));
    Reading_Lines(r, r.command == Cli_Command::Verify, o.out);
    return o;
}

QString Bad_Input_Json(Cli_Command command, const QString& message) {
    // ports has its own shape, an empty "ports" list with the error, like the object Ports_Output
    // gives.
    if (command == Cli_Command::Ports)
        return Compact(QJsonObject{{"ports", QJsonArray()}, {"error", message}});
    QJsonObject o{
        {"port", QString()}, {"outcome", "bad-input"}, {"differs", QJsonArray()}, {"error", message}};
    Put_Reading_Json(o, std::nullopt);
    return Compact(o);
}

QStringList Ports_Output(const QList<Listed_Port>& ports, bool json) {
    if (json) {
        QJsonArray list;
        for (const Listed_Port& p : ports) {
            QJsonObject o{{"name", p.name}, {"device", p.device}, {"present", p.present}};
            if (!p.description.isEmpty())
                o.insert("description", p.description);
            if (p.usb) {
                o.insert("usb", QJsonObject{{"vendor", p.usb->vendor_id},
                                            {"product", p.usb->product_id},
                                            {"serial", p.usb->serial},
                                            {"manufacturer", p.usb->manufacturer},
                                            {"product_name", p.usb->product}});
            } else {
                // The key is written as null rather than left out, so every port object has the
                // same keys.
                o.insert("usb", QJsonValue::Null);
            }
            list.append(o);
        }
        return {Compact(QJsonObject{{"ports", list}})};
    }
    QStringList lines;
    for (const Listed_Port& p : ports) {
        QString line = p.name + QLatin1Char(' ') + p.device;
        if (!p.present)
            line += QStringLiteral(" (absent)");
        if (!p.description.isEmpty())
            line += QStringLiteral(" \"%1\"").arg(p.description);
        if (p.usb)
            line += QStringLiteral(" usb %1:%2 serial %3 (%4 %5)")
                        .arg(p.usb->vendor_id, p.usb->product_id, p.usb->serial, p.usb->manufacturer,
                             p.usb->product);
        lines << line;
    }
    return lines;
}

QString Row_List(const QList<int>& rows) {
    QStringList words;
    for (int row : rows)
        words << QString::number(row);
    // Rows 2, 5 and 7 give "2,5,7"; an empty list gives "".
    return words.join(QLatin1Char(','));
}

int Exit_Status_For(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return Exit_Done;
        case Outcome::Differs:
            return Exit_Differs;
        case Outcome::Board_Error:
        case Outcome::Bad_Answer:
        case Outcome::Undecided:  // "OK" or the identity where an answer belongs
            return Exit_Data_Error;
        // Every other outcome, No_Port among them, ends with status 3.
        default:
            return Exit_No_Board;
    }
}
