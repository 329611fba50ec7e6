/*
 * Gives the local date that date-dependent code takes by default.
 */
#include "model/clock.h"

QDate Today() {
    return QDate::currentDate();
}
