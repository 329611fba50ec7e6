/*
 * Always answers no, so a refused replacement fails without retrying.
 */
#include "files/file_replace.h"

bool Replace_Held_Up_By_Another_Program(const QString&) {
    return false;
}
