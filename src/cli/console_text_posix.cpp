/*
 * Writes each text as UTF-8 bytes and flushes at once, so nothing waits in a buffer.
 */
#include <cstdio>

#include "cli/console_text.h"

void Write_Out(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void Write_Err(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
