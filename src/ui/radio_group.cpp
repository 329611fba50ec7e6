#include "ui/radio_group.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/text_fit.h"

Radio_Group::Radio_Group(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    // Exclusive, so that arrow keys move the choice and a button never unchecks itself; a choice
    // reaches the handler however the button became checked: a click, an arrow key or the
    // accessibility interface's toggle.
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, &Radio_Group::On_Button_Toggled);
}

void Radio_Group::setItems(const QStringList& items) {
    items_ = items;
    index_ = -1;
    rebuild();
}

void Radio_Group::setColumns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    Place_Buttons();
}

void Radio_Group::setItemIndex(int index) {
    if (index < -1 || index >= count())
        index = -1;
    if (index == index_)
        return;
    index_ = index;
    Show_Index();
    emit clicked();
}

// The buttons show the item index: one checked, or none for -1, which an exclusive group only
// allows while it is not exclusive.
void Radio_Group::Show_Index() {
    if (index_ == -1) {
        group_->setExclusive(false);
        for (QAbstractButton* b : group_->buttons())
            b->setChecked(false);
        group_->setExclusive(true);
    } else if (QAbstractButton* b = group_->button(index_)) {
        b->setChecked(true);
    }
}

void Radio_Group::On_Button_Toggled(int id, bool checked) {
    if (checked)
        setItemIndex(id);
}

void Radio_Group::rebuild() {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < count(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        group_->addButton(b, i);
        b->show();
    }
    Place_Buttons();
}

void Radio_Group::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Place_Buttons();
}

void Radio_Group::Place_Buttons() {
    const QList<QAbstractButton*> buttons = group_->buttons();
    if (buttons.isEmpty())
        return;
    const int top = 16, left = 6, bottom = 2;
    const int rows = (count() + columns_ - 1) / columns_;
    const int cellW = (width() - 2 * left) / columns_;
    const int cellH = rows > 0 ? (height() - top - bottom) / rows : 0;
    for (QAbstractButton* b : buttons) {
        const int i = group_->id(b);
        // Items fill the columns top to bottom, the next column after a full one.
        const int col = i / rows, row = i % rows;
        b->setGeometry(left + col * cellW, top + row * cellH, cellW, cellH < 14 ? 14 : cellH);
        // An item too wide for its cell is set in the condensed face rather than cut.
        b->setFont(QFont());
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        Fit_Text_Face(b, b->text(),
                      style()->subElementRect(QStyle::SE_RadioButtonContents, &option, b).width());
    }
}
