#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ui/radio_group.h"

// A control shows a value of the settings without any handler running: what the program shows is not
// an operator's change. Where the control cannot hold the value (an item it does not have, a number
// outside its range), the value becomes what the control holds, so that both say the same.
inline void Show_Choice(Radio_Group* group, int& value) {
    const QSignalBlocker quiet(group);
    group->setItemIndex(value);
    value = group->itemIndex();
}
inline void Show_Number(QSpinBox* box, int& value) {
    const QSignalBlocker quiet(box);
    box->setValue(value);
    value = box->value();
}
inline void Show_Item(QComboBox* box, int& value) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(value);
    value = box->currentIndex();
}
inline void Show_Check(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}
