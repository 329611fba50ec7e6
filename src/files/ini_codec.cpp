#include "files/ini_codec.h"

#include "model/decimal_text.h"
#include "model/text_lines.h"

// Every line is looked at several times on each read and write; the helpers below work on views of the
// lines so that looking at a line copies nothing.

namespace {

constexpr QByteArrayView kNewLineEnd = "\r\n";

// One of the constant line end texts equal to end, so that a line keeps no copy of its end.
QByteArrayView Constant_End(QByteArrayView end) {
    if (end == "\r\n")
        return kNewLineEnd;
    if (end == "\n")
        return "\n";
    if (end == "\r")
        return "\r";
    return {};
}

bool Same_Name(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a.at(i);
        char y = b.at(i);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The section name of a "[Name]" line (blanks around the brackets and the name allowed), or nullopt.
std::optional<QByteArrayView> Section_Of(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed.sliced(1, close - 1).trimmed();
}

// The key of a "Key=Value" line, or nullopt for any other line.
std::optional<QByteArrayView> Key_Of(QByteArrayView line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || Section_Of(line))
        return std::nullopt;
    return line.first(equals).trimmed();
}

QByteArray Without_Line_Breaks(QByteArray text) {
    text.replace('\r', QByteArray());
    text.replace('\n', QByteArray());
    return text;
}

}  // namespace

Ini_Document Ini_Document::Parse(const QByteArray& bytes) {
    Ini_Document document;
    // The lines refer to the document's own share of the bytes instead of copying them one by one; bytes
    // that are only a reference to someone else's memory are copied once, since they may not outlive us.
    document.source_ = bytes;
    if (!document.source_.data_ptr().d_ptr())
        document.source_ = QByteArray(bytes.constData(), bytes.size());
    For_Each_Text_Line(document.source_, [&document](QByteArrayView text, QByteArrayView end) {
        document.lines_.push_back({QByteArray::fromRawData(text.data(), text.size()), Constant_End(end)});
    });
    return document;
}

QByteArray Ini_Document::Serialize() const {
    qsizetype size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.end.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

qsizetype Ini_Document::Find_Key(const QByteArray& section, const QByteArray& key) const {
    bool inside = false;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        if (const std::optional<QByteArrayView> name = Section_Of(lines_[i].text)) {
            inside = Same_Name(*name, section);
            continue;
        }
        if (!inside)
            continue;
        const std::optional<QByteArrayView> line_key = Key_Of(lines_[i].text);
        if (line_key && Same_Name(*line_key, key))
            return i;
    }
    return -1;
}

std::optional<QByteArray> Ini_Document::text(const QByteArray& section, const QByteArray& key) const {
    const qsizetype i = Find_Key(section, key);
    if (i < 0)
        return std::nullopt;
    const QByteArrayView line = lines_[i].text;
    return line.sliced(line.indexOf('=') + 1).trimmed().toByteArray();
}

std::optional<int> Ini_Document::integer(const QByteArray& section, const QByteArray& key) const {
    const std::optional<QByteArray> value = text(section, key);
    return value ? Decimal_Int(*value) : std::nullopt;
}

std::optional<bool> Ini_Document::boolean(const QByteArray& section, const QByteArray& key) const {
    const std::optional<int> value = integer(section, key);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

void Ini_Document::Erase_Section(const QByteArray& section) {
    auto kept = lines_.begin();
    bool erasing = false;
    for (Line& line : lines_) {
        if (const std::optional<QByteArrayView> name = Section_Of(line.text))
            erasing = Same_Name(*name, section);
        if (erasing)
            continue;
        if (&*kept != &line)
            *kept = std::move(line);
        ++kept;
    }
    lines_.erase(kept, lines_.end());
}

void Ini_Document::Set_Text(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    const QByteArray clean_key = Without_Line_Breaks(key);
    const QByteArray entry = clean_key + '=' + Without_Line_Breaks(value);

    const qsizetype found = Find_Key(section, clean_key);
    if (found >= 0) {
        lines_[found].text = entry;
        return;
    }

    // The new line goes after the last non-blank line of the section's first occurrence, so that the
    // blank lines that part it from the next section stay below it.
    qsizetype insert_at = -1;
    bool inside = false;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        if (const std::optional<QByteArrayView> name = Section_Of(lines_[i].text)) {
            if (insert_at >= 0)
                break;
            inside = Same_Name(*name, section);
            if (inside)
                insert_at = i + 1;
            continue;
        }
        if (inside && !QByteArrayView(lines_[i].text).trimmed().isEmpty())
            insert_at = i + 1;
    }

    // A last line without an end gets one before anything is put after it.
    const auto end_line_before = [this](qsizetype at) {
        if (at > 0 && lines_[at - 1].end.isEmpty())
            lines_[at - 1].end = kNewLineEnd;
    };
    if (insert_at >= 0) {
        end_line_before(insert_at);
        lines_.insert(lines_.begin() + insert_at, Line{entry, kNewLineEnd});
        return;
    }
    end_line_before(static_cast<qsizetype>(lines_.size()));
    lines_.push_back({'[' + Without_Line_Breaks(section) + ']', kNewLineEnd});
    lines_.push_back({entry, kNewLineEnd});
}

void Ini_Document::Set_Integer(const QByteArray& section, const QByteArray& key, int value) {
    Set_Text(section, key, QByteArray::number(value));
}

void Ini_Document::Set_Boolean(const QByteArray& section, const QByteArray& key, bool value) {
    Set_Text(section, key, value ? "1" : "0");
}
