#include "ui/spin_edit.h"

#include <QRegularExpression>

namespace {
// An optional sign and up to nine digits: a whole number that fits an int.
const QRegularExpression kNumber(QStringLiteral("^[+-]?[0-9]{0,9}$"));
}  // namespace

Spin_Edit::Spin_Edit(QWidget* parent) : QSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State Spin_Edit::validate(QString& text, int&) const {
    const QString typed = text.trimmed();
    if (!kNumber.match(typed).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    const int value = typed.toInt(&ok);
    if (!ok)
        return QValidator::Intermediate;  // empty, or a sign alone
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void Spin_Edit::fixup(QString& text) const {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    text = QString::number(ok ? qBound(minimum(), value, maximum()) : minimum());
}
