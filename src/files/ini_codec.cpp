#include "files/ini_codec.h"

#include <cstring>

#include "model/decimal_text.h"
#include "model/text_lines.h"

// A document is read once into line records that know what each line is; lookups and changes then work
// on the records. Only lines that are written get bytes of their own.

namespace {

// The line ends a line can have; a line keeps the index of its own.
constexpr QByteArrayView kEnds[] = {"", "\r\n", "\n", "\r"};
constexpr unsigned char kNoEnd = 0;
constexpr unsigned char kNewLineEnd = 1;  // CR LF, the end of every line written new
constexpr QByteArrayView kByte_Order_Mark("\xEF\xBB\xBF");

unsigned char End_Index(QByteArrayView end) {
    if (end.size() == 2)
        return kNewLineEnd;
    if (end.isEmpty())
        return kNoEnd;
    return end.front() == '\n' ? 2 : 3;
}

// The blanks that surround names and make a line blank, as QByteArray::trimmed() knows them.
bool Is_Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bounds [from, to) of data's text within [from, to) without its blanks around.
void Trim(const char* data, qsizetype& from, qsizetype& to) {
    while (from < to && Is_Blank(data[from]))
        ++from;
    while (to > from && Is_Blank(data[to - 1]))
        --to;
}

qsizetype Find(const char* data, qsizetype from, qsizetype to, char c) {
    if (from >= to)
        return -1;
    const void* found = std::memchr(data + from, c, static_cast<size_t>(to - from));
    return found ? static_cast<const char*>(found) - data : -1;
}

bool Same_Name(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a.data()[i];
        char y = b.data()[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

enum class Line_Kind { Blank, Other, Section, Key };

// What a line is and the bounds of its name: a "[Name]" line (blanks around the brackets and the name
// allowed; the name ends at the first "]") is a section, any other line with a "=" a setting whose key
// is the text before the first "=" without blanks around, a line of blanks only is blank.
Line_Kind Classify(const char* data, qsizetype size, qsizetype& name_from, qsizetype& name_to) {
    qsizetype from = 0;
    qsizetype to = size;
    Trim(data, from, to);
    if (from == to)
        return Line_Kind::Blank;
    if (data[from] == '[') {
        const qsizetype close = Find(data, from + 1, to, ']');
        if (close >= 0) {
            name_from = from + 1;
            name_to = close;
            Trim(data, name_from, name_to);
            return Line_Kind::Section;
        }
    }
    const qsizetype equals = Find(data, 0, size, '=');
    if (equals < 0)
        return Line_Kind::Other;
    name_from = 0;
    name_to = equals;
    Trim(data, name_from, name_to);
    return Line_Kind::Key;
}

QByteArray Without_Line_Breaks(QByteArray text) {
    text.replace('\r', QByteArray());
    text.replace('\n', QByteArray());
    return text;
}

// How many lines the text's bytes make at most: a line per CR and LF, one more for a last line without
// an end.
size_t Line_Count_Bound(QByteArrayView bytes) {
    size_t count = 0;
    const char* const data = bytes.data();
    for (char c : {'\r', '\n'}) {
        for (qsizetype at = Find(data, 0, bytes.size(), c); at >= 0; at = Find(data, at + 1, bytes.size(), c))
            ++count;
    }
    return count + 1;
}

}  // namespace

Ini_Document::Line Ini_Document::Make_Line(QByteArrayView text, unsigned char end) {
    Line line{text.data(), text.size(), 0, end, Kind::Blank, false};
    qsizetype name_from = 0;
    qsizetype name_to = 0;
    switch (Classify(text.data(), text.size(), name_from, name_to)) {
        case Line_Kind::Blank:
            break;
        case Line_Kind::Other:
            line.kind = Kind::Other;
            break;
        case Line_Kind::Section:
            line.kind = Kind::Section;
            line.name_size = name_to - name_from;
            break;
        case Line_Kind::Key:
            line.kind = Kind::Key;
            line.name_size = name_to - name_from;
            break;
    }
    return line;
}

QByteArrayView Ini_Document::Name_Of(const Line& line) {
    qsizetype name_from = 0;
    qsizetype name_to = 0;
    Classify(line.data, line.size, name_from, name_to);
    return {line.data + name_from, name_to - name_from};
}

Ini_Document::Line Ini_Document::Written_Line(const QByteArray& text, unsigned char end) {
    // A QByteArray keeps its bytes where they are when the vector moves it, and a copy of the document
    // shares them, so the line's view stays good as long as the document does.
    written_.push_back(text);
    return Make_Line(written_.back(), end);
}

Ini_Document Ini_Document::Parse(const QByteArray& bytes) {
    Ini_Document document;
    // The lines refer to the document's own share of the bytes instead of copying them one by one; bytes
    // that are only a reference to someone else's memory are copied once, since they may not outlive us.
    document.source_ = bytes;
    if (!document.source_.data_ptr().d_ptr())
        document.source_ = QByteArray(bytes.constData(), bytes.size());
    QByteArrayView body = document.source_;
    if (body.startsWith(kByte_Order_Mark)) {
        document.byte_order_mark_ = true;
        body = body.sliced(kByte_Order_Mark.size());
    }
    document.lines_.reserve(Line_Count_Bound(body));
    For_Each_Text_Line(body, [&document](QByteArrayView text, QByteArrayView end) {
        document.lines_.push_back(Make_Line(text, End_Index(end)));
        document.lines_.back().end_follows = true;
    });
    return document;
}

QByteArray Ini_Document::Serialize() const {
    qsizetype size = byte_order_mark_ ? kByte_Order_Mark.size() : 0;
    for (const Line& line : lines_)
        size += line.size + kEnds[line.end].size();
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&out](const char* data, qsizetype count) {
        if (count > 0)
            std::memcpy(out, data, static_cast<size_t>(count));
        out += count;
    };
    if (byte_order_mark_)
        put(kByte_Order_Mark.data(), kByte_Order_Mark.size());
    // Lines that lie one after the other in memory with their ends, as parsed lines that are still in
    // their order do, are copied as one run.
    const char* run = nullptr;
    qsizetype run_size = 0;
    for (const Line& line : lines_) {
        const qsizetype end_size = kEnds[line.end].size();
        if (line.end_follows && run && line.data == run + run_size) {
            run_size += line.size + end_size;
            continue;
        }
        put(run, run_size);
        run = nullptr;
        run_size = 0;
        if (line.end_follows) {
            run = line.data;
            run_size = line.size + end_size;
            continue;
        }
        put(line.data, line.size);
        put(kEnds[line.end].data(), end_size);
    }
    put(run, run_size);
    return bytes;
}

qsizetype Ini_Document::Find_Key(QByteArrayView section, QByteArrayView key) const {
    bool inside = false;
    const qsizetype count = static_cast<qsizetype>(lines_.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.kind == Kind::Section)
            inside = line.name_size == section.size() && Same_Name(Name_Of(line), section);
        else if (inside && line.kind == Kind::Key && line.name_size == key.size() &&
                 Same_Name(Name_Of(line), key))
            return i;
    }
    return -1;
}

std::optional<QByteArray> Ini_Document::text(const QByteArray& section, const QByteArray& key) const {
    const qsizetype i = Find_Key(section, key);
    if (i < 0)
        return std::nullopt;
    const QByteArrayView line = Text_Of(lines_[static_cast<size_t>(i)]);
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
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section)
            erasing = line.name_size == section.size() && Same_Name(Name_Of(line), section);
        if (erasing)
            continue;
        *kept++ = line;
    }
    lines_.erase(kept, lines_.end());
}

void Ini_Document::Set_Text(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    const QByteArray clean_key = Without_Line_Breaks(key);
    const QByteArray entry = clean_key + '=' + Without_Line_Breaks(value);

    const qsizetype found = Find_Key(section, clean_key);
    if (found >= 0) {
        Line& line = lines_[static_cast<size_t>(found)];
        line = Written_Line(entry, line.end);
        return;
    }

    // The new line goes after the last non-blank line of the section's first occurrence, so that the
    // blank lines that part it from the next section stay below it.
    qsizetype insert_at = -1;
    bool inside = false;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.kind == Kind::Section) {
            if (insert_at >= 0)
                break;
            inside = line.name_size == section.size() && Same_Name(Name_Of(line), section);
            if (inside)
                insert_at = i + 1;
            continue;
        }
        if (inside && line.kind != Kind::Blank)
            insert_at = i + 1;
    }

    // A last line without an end gets one before anything is put after it.
    const auto end_line_before = [this](qsizetype at) {
        if (at == 0)
            return;
        Line& before = lines_[static_cast<size_t>(at - 1)];
        if (before.end == kNoEnd) {
            before.end = kNewLineEnd;
            before.end_follows = false;
        }
    };
    if (insert_at >= 0) {
        end_line_before(insert_at);
        const Line line = Written_Line(entry, kNewLineEnd);
        lines_.insert(lines_.begin() + insert_at, line);
        return;
    }
    end_line_before(static_cast<qsizetype>(lines_.size()));
    const Line header = Written_Line('[' + Without_Line_Breaks(section) + ']', kNewLineEnd);
    const Line line = Written_Line(entry, kNewLineEnd);
    lines_.push_back(header);
    lines_.push_back(line);
}

void Ini_Document::Set_Integer(const QByteArray& section, const QByteArray& key, int value) {
    Set_Text(section, key, QByteArray::number(value));
}

void Ini_Document::Set_Boolean(const QByteArray& section, const QByteArray& key, bool value) {
    Set_Text(section, key, value ? "1" : "0");
}
