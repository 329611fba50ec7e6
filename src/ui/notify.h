#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMessageBox;

// How the program tells the operator of a failure: a beep, the application's error box for errors
// raised by the platform (a file that cannot be written or read), and the message box for a missing
// transport device. The boxes are modal and return at once. Each notice is also counted, so that
// what happened can be checked.
class Notices {
  public:
    void Beep();
    void Show_Application_Error(const QString& text);
    void Show_Transport_Message();
    // Whether a "Please check transport device" box is showing.
    bool Transport_Box_Showing() const;

    // Within one operation (a Read, a Write, one showing of a dialog) each distinct error text is
    // shown once; scopes nest, and the outermost one's end forgets what was shown.
    void Begin_Scope();
    void End_Scope();

    int beeps = 0;
    QStringList errors;       // texts shown in the application's error box
    int transport_boxes = 0;  // "Please check transport device" boxes shown
    QPointer<QWidget> owner;  // the boxes' parent, so that they end with the program's windows
    std::function<void()> transport_box_closed;  // runs each time a transport box has closed

  private:
    int scope_depth_ = 0;
    QSet<QString> shown_in_scope_;
    QPointer<QMessageBox> transport_box_;
};

// Holds a notices scope for as long as it lives.
class Notice_Scope {
  public:
    explicit Notice_Scope(Notices& notices) : notices_(notices) { notices_.Begin_Scope(); }
    ~Notice_Scope() { notices_.End_Scope(); }
    Notice_Scope(const Notice_Scope&) = delete;
    Notice_Scope& operator=(const Notice_Scope&) = delete;

  private:
    Notices& notices_;
};
