#include "ui/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// The frame around a window as Qt knows it; none where it knows none yet, or where what it has is no frame
// (a side below zero, as Qt can report while the window manager is still framing the window).
QMargins Margins_Of(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const bool whole = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return whole ? frame : QMargins();
}

// Whether the whole frame of a window stands on the available area of its screen.
bool Whole_On_Screen(const QWidget* window, const QMargins& frame) {
    const QRect outer = window->geometry().marginsAdded(frame);
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    return !screen || screen->availableGeometry().contains(outer);
}

void Place(QWidget* window, QPoint frame_top_left, const QMargins& frame);

// Watches a window placed before the window manager had framed it, until the window is first drawn:
// by then the window manager has told its frame. Where the frame that stood in for it was smaller (a
// resizable window has a deeper bottom edge, say) and the window so reaches past the screen's edge, it
// is placed again with its own frame.
class Frame_Watch : public QObject {
  public:
    Frame_Watch(QWidget* window, QPoint frame_top_left, const QMargins& assumed)
        : QObject(window), window_(window), wanted_(frame_top_left), assumed_(assumed) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
    static constexpr char kName[] = "Frame_Watch";

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Hide) {
            deleteLater();
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::Move) {
            const QMargins frame = Margins_Of(window_);
            if (!frame.isNull()) {
                window_->removeEventFilter(this);
                if (frame != assumed_ && !Whole_On_Screen(window_, frame)) {
                    QPointer<QWidget> window(window_);
                    const QPoint wanted = wanted_;
                    QTimer::singleShot(0, window_, [window, wanted, frame] {
                        if (window)
                            Place(window, wanted, frame);
                    });
                }
                deleteLater();
            }
        }
        return false;
    }

  private:
    QWidget* window_;
    QPoint wanted_;
    QMargins assumed_;
};

void Place(QWidget* window, QPoint frame_top_left, const QMargins& frame) {
    QRect outer(frame_top_left, window->size().grownBy(frame));
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = window->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // Right and bottom first, so that a window larger than the screen keeps its title bar and its
        // left edge on the screen.
        if (outer.right() > room.right())
            outer.moveRight(room.right());
        if (outer.bottom() > room.bottom())
            outer.moveBottom(room.bottom());
        if (outer.left() < room.left())
            outer.moveLeft(room.left());
        if (outer.top() < room.top())
            outer.moveTop(room.top());
    }
    // The inner position: Qt then asks the window manager to keep the window itself there and to draw its
    // frame around it, which holds before the frame's size is known as after.
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

}  // namespace

QMargins Frame_Margins(const QWidget* window, const QWidget* reference) {
    const QMargins own = Margins_Of(window);
    if (!own.isNull() || !reference || reference == window)
        return own;
    return Margins_Of(reference);
}

void Place_Frame(QWidget* window, QPoint frame_top_left, const QWidget* reference) {
    const QMargins frame = Frame_Margins(window, reference);
    delete window->findChild<Frame_Watch*>(QLatin1String(Frame_Watch::kName), Qt::FindDirectChildrenOnly);
    if (Margins_Of(window).isNull())
        new Frame_Watch(window, frame_top_left, frame);
    Place(window, frame_top_left, frame);
}

void Keep_Grown_Dialog_Whole(QWidget* grown, QWidget* other, const QWidget* reference) {
    if (grown->isVisible())
        Place_Frame(grown, grown->frameGeometry().topLeft(), reference);
    if (!other || !other->isVisible())
        return;
    const QRect own = grown->frameGeometry();
    if (other->frameGeometry().top() > own.top())
        Place_Frame(other, QPoint(other->frameGeometry().left(), own.top() + own.height()), reference);
}
