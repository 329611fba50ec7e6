#include "ui/notify.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

namespace {
// Gives the activation back to the window where the operator types when a box shown beside the typing
// has taken it on its showing (a window system that activates every window shown). Once only: a
// later activation is the operator's own.
class Activation_Returner : public QObject {
  public:
    Activation_Returner(QWidget* box, QWidget* typing) : QObject(box), typing_(typing) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            if (typing_ && typing_->window() != watched)
                typing_->activateWindow();
        }
        return false;
    }

  private:
    QPointer<QWidget> typing_;
};

// A modal box that returns at once and deletes itself when closed. It goes above whatever modal
// window shows (a box under a modal dialog could not be reached, and the program would look frozen).
QMessageBox* Make_Box(QWidget* owner, const QString& text) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = owner ? owner : QApplication::activeWindow();
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
}  // namespace

void Notices::Beep() {
    beeps++;
    QApplication::beep();
}

bool Notices::Take_In_Scope(const QString& text) {
    if (scope_depth_ > 0) {
        if (shown_in_scope_.contains(text))
            return false;
        shown_in_scope_.insert(text);
    }
    return true;
}

void Notices::Show_Application_Error(const QString& text) {
    if (!Take_In_Scope(text))
        return;
    errors << text;
    Show_Error_Box(text, Box_Kind::Modal);
}

void Notices::Show_Row_Error(int row, const QString& text) {
    if (row == row_error_row_ && text == row_error_text_)
        return;  // the same edit of the same row has shown it
    if (!Take_In_Scope(text))
        return;
    row_error_row_ = row;
    row_error_text_ = text;
    errors << text;
    // One such box at a time: a later error is shown in the open box (or the one about to open)
    // instead of in a second box. The box stays above the main window, its owner, and is not raised:
    // raising can activate it on some systems, and the keys must stay with the edit.
    row_box_text_ = text;
    if (row_box_) {
        row_box_->setText(text);
        return;
    }
    if (row_box_asked_)
        return;
    row_box_asked_ = true;
    Show_Error_Box(text, Box_Kind::Aside);
}

void Notices::Close_Row_Error_Box() {
    row_box_text_.clear();  // one asked for and not yet made is not made
    if (row_box_)
        row_box_->close();
}

void Notices::Show_Own_Application_Error(const QString& text, std::function<void()> closed) {
    errors << text;
    Show_Error_Box(text, Box_Kind::Modal, std::move(closed));
}

void Notices::Row_Edit_Ended(int row) {
    if (row == row_error_row_) {
        row_error_row_ = 0;
        row_error_text_.clear();
    }
}

void Notices::Show_Transport_Message() {
    transport_boxes++;
    ++transport_boxes_open_;
    Show_Error_Box(QStringLiteral("Please check transport device"), Box_Kind::Modal, [this] {
        --transport_boxes_open_;
        if (transport_box_closed)
            transport_box_closed();
    });
}

// From the moment it is asked for: a box is made in the next turn of the loop, and what waits for it
// must not start in between.
bool Notices::Transport_Box_Showing() const {
    return transport_boxes_open_ > 0;
}

// The box is made in the next turn of the loop, when a modal dialog whose showing met the error
// (the settings dialog writing the default data file) has become the modal window it goes above.
void Notices::Show_Error_Box(const QString& text, Box_Kind kind, std::function<void()> closed) {
    QPointer<QWidget> typing = kind == Box_Kind::Aside ? QApplication::focusWidget() : nullptr;
    const auto show = [this, text, kind, typing, closed = std::move(closed)] {
        if (kind == Box_Kind::Aside) {
            row_box_asked_ = false;
            if (row_box_text_.isEmpty())
                return;  // no longer wanted
        }
        QMessageBox* box = Make_Box(owner, kind == Box_Kind::Aside ? row_box_text_ : text);
        if (closed)
            QObject::connect(box, &QDialog::finished, box, closed);
        if (kind == Box_Kind::Aside) {
            row_box_ = box;
            // Beside the typing: neither modal nor activated, so the keys stay with the edit.
            box->setWindowModality(Qt::NonModal);
            box->setAttribute(Qt::WA_ShowWithoutActivating);
            if (typing)
                new Activation_Returner(box, typing);
        } else {
            box->setWindowModality(Qt::ApplicationModal);
        }
        box->show();
    };
    if (owner)
        QTimer::singleShot(0, owner, show);
    else
        show();
}

void Notices::Begin_Scope() {
    ++scope_depth_;
}

void Notices::End_Scope() {
    if (scope_depth_ > 0 && --scope_depth_ == 0)
        shown_in_scope_.clear();
}
