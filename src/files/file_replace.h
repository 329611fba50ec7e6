#pragma once

#include <QString>

// Whether a file could not be replaced only because another program holds it open for the moment
// (a reader, a virus scanner, a till that writes it), so that trying again shortly may succeed.
//
// Linux replaces a file whatever holds it open: a refused replacement there has another cause and
// stays refused. Windows refuses to replace a file that another program opened without
// FILE_SHARE_DELETE, which most readers do, until that program closes it.
bool Replace_Held_Up_By_Another_Program(const QString& path);
