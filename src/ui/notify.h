#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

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
    void Show_Row_Error(int row, const QString& text);
    void Row_Edit_Ended(int row);

    // Within one operation (a Read, a Write, one showing of a dialog) each distinct error text is
    // shown once; scopes nest, and the outermost one's end forgets what was shown.
    void Begin_Scope();
    void End_Scope();

    // Runs done once every error box shown so far has been closed; at once when none is showing.
    void After_Error_Boxes(std::function<void()> done);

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
    void Error_Box_Closed();

    int scope_depth_ = 0;
    QSet<QString> shown_in_scope_;
    int row_error_row_ = 0;  // the row whose edit has shown row_error_text_ (0: none)
    QString row_error_text_;
    int error_boxes_open_ = 0;
    std::vector<std::function<void()>> after_error_boxes_;
    int transport_boxes_open_ = 0;  // made or showing, not yet closed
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
