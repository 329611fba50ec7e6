#include "ui/notify.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// A modal error box that returns at once and deletes itself when closed.
QMessageBox* Show_Error_Box(QWidget* owner, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, owner ? owner : QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
}  // namespace

void Notices::Beep() {
    beeps++;
    QApplication::beep();
}

void Notices::Show_Application_Error(const QString& text) {
    if (scope_depth_ > 0) {
        if (shown_in_scope_.contains(text))
            return;
        shown_in_scope_.insert(text);
    }
    errors << text;
    Show_Error_Box(owner, text);
}

void Notices::Show_Transport_Message() {
    transport_boxes++;
    transport_box_ = Show_Error_Box(owner, QStringLiteral("Please check transport device"));
    if (transport_box_closed)
        QObject::connect(transport_box_, &QDialog::finished, transport_box_,
                         [closed = transport_box_closed] { closed(); });
}

bool Notices::Transport_Box_Showing() const {
    return transport_box_ && transport_box_->isVisible();
}

void Notices::Begin_Scope() {
    ++scope_depth_;
}

void Notices::End_Scope() {
    if (scope_depth_ > 0 && --scope_depth_ == 0)
        shown_in_scope_.clear();
}
