#pragma once

#include <QByteArray>

// Assembles received bytes into lines that end with CR LF. A lone CR or LF ends nothing and is
// dropped from the text. The buffer keeps at most kLimit characters of a line that never ends,
// dropping the oldest.
struct Line_Assembly {
    static constexpr int kLimit = 4096;
    char previous = 0;
    char current = 0;
    QByteArray buffer;

    bool Feed(char byte, QByteArray& line);  // true when a line completed; line gets its text
    void Clear() { *this = Line_Assembly(); }
};
