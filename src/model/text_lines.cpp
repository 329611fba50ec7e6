#include "model/text_lines.h"

#include <algorithm>
#include <cstring>

qsizetype Line_Break_Finder::Find(char c, qsizetype from) const {
    if (from >= bytes_.size())
        return bytes_.size();
    const void* found = std::memchr(bytes_.data() + from, c, static_cast<size_t>(bytes_.size() - from));
    return found ? static_cast<const char*>(found) - bytes_.data() : bytes_.size();
}

qsizetype Line_Break_Finder::Next(qsizetype from) {
    // Each byte is searched at most once per kind: a break found ahead of from is kept for later calls.
    if (cr_ < from)
        cr_ = Find('\r', from);
    if (lf_ < from)
        lf_ = Find('\n', from);
    return std::min(cr_, lf_);
}
