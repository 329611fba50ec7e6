#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

// The frame that the window system puts around a window. Before a window's first showing the window
// system has not framed it yet, and a window manager tells its frame only once the window is on the
// screen: until then the frame of the reference window (the main window, framed by the same window
// manager) stands in for it. Without a window manager every frame is empty.
QMargins Frame_Margins(const QWidget* window, const QWidget* reference);

// Puts a top-level window's frame with its top left corner at frame_top_left, moved just as far as it
// takes to keep the whole frame, title bar and bottom edge included, on the available area of the screen
// it stands on. The window's own position is set, so the window manager puts the frame around it where
// it is wanted, on the first showing as on every later one.
void Place_Frame(QWidget* window, QPoint frame_top_left, const QWidget* reference);

// A dialog that has grown: when it shows, it moves up as far as its new bottom needs to stay whole on
// the screen; the other dialog of the pair, when it shows below this one, moves along to stay below it.
void Keep_Grown_Dialog_Whole(QWidget* grown, QWidget* other, const QWidget* reference);
