#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <type_traits>

// A text file's lines: a line ends at CR LF, at a lone LF or at a lone CR; a last line without an end
// counts, an end at the very end adds no empty line.

// Finds the line breaks (CR or LF) of a text from left to right with the C library's byte search, so
// that a scan costs a call per line rather than a test per byte.
class Line_Break_Finder {
  public:
    explicit Line_Break_Finder(QByteArrayView bytes) : bytes_(bytes) {}
    // The index of the first CR or LF at or after from (from never decreasing between calls), or the
    // text's size when there is none.
    qsizetype Next(qsizetype from);

  private:
    qsizetype Find(char c, qsizetype from) const;

    QByteArrayView bytes_;
    qsizetype cr_ = -1;  // the next CR at or after the last from; -1 before the first search
    qsizetype lf_ = -1;
};

// Calls visit(text, end) for each line in order: text without its end, end being "\r\n", "\n", "\r", or
// empty for a last line without one. Both are views into bytes: nothing is copied. A visit that returns
// a bool ends the walk by returning false.
template <typename Visit>
void For_Each_Text_Line(QByteArrayView bytes, Visit&& visit) {
    const auto go_on = [&visit](QByteArrayView text, QByteArrayView end) {
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, QByteArrayView, QByteArrayView>, bool>)
            return visit(text, end);
        visit(text, end);
        return true;
    };
    Line_Break_Finder breaks(bytes);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype i = breaks.Next(start);
        if (i == bytes.size()) {
            go_on(bytes.sliced(start), QByteArrayView());
            return;
        }
        const qsizetype end_length = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        if (!go_on(bytes.sliced(start, i - start), bytes.sliced(i, end_length)))
            return;
        start = i + end_length;
    }
}
