#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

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

    // An error met by the fitting of a row (its data file save) while the operator may be typing:
    // shown once per edit of the row, that is until the row's edit loses the focus, in a box that
    // takes no keys from the edit and keeps nothing else from going on, so the typing goes on.
    // At most one such box shows at a time.
    void Show_Row_Error(int row, const QString& text);
    void Row_Edit_Ended(int row);
    // Closes the box of the row errors, when one shows (the program ends).
    void Close_Row_Error_Box();

    // An error that decides what happens next (a save at the close, which keeps the program open until
    // the operator has seen it): told whatever the open scopes have shown already. closed runs once
    // its box has been closed.
    void Show_Own_Application_Error(const QString& text, std::function<void()> closed);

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
    enum class Box_Kind { Modal, Aside };
    // Whether the text is shown now: not when it was shown already in the open scope.
    bool Take_In_Scope(const QString& text);
    void Show_Error_Box(const QString& text, Box_Kind kind, std::function<void()> closed = {});

    int scope_depth_ = 0;
    QSet<QString> shown_in_scope_;
    int row_error_row_ = 0;  // the row whose edit has shown row_error_text_ (0: none)
    QString row_error_text_;
    QPointer<QMessageBox> row_box_;  // the box of the row errors, while it shows
    bool row_box_asked_ = false;     // asked for, made in the next turn of the loop
    QString row_box_text_;           // what it shows
    int transport_boxes_open_ = 0;   // made or showing, not yet closed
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
