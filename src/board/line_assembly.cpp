/*
 * Feeds bytes one at a time and returns a line when a CR is directly followed by LF.
 */
#include "board/line_assembly.h"

bool Line_Assembly::Feed(char byte, QByteArray& line) {
    previous = current;
    current = byte;
    if (byte != '\r' && byte != '\n') {
        // The oldest bytes go first, so after the append the buffer holds at most kLimit.
        if (buffer.size() >= kLimit)
            buffer.remove(0, buffer.size() - kLimit + 1);
        buffer.append(byte);
    }
    if (previous == '\r' && current == '\n') {
        line = buffer;
        buffer.clear();
        return true;
    }
    return false;
}
