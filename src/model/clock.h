#pragma once

#include <QDate>

// Today's local date from the system's clock. Whoever needs the date is handed a function that gives
// it, this one by default, so that a test can hand in a fixed day.
QDate Today();
