#pragma once

#include <QString>
#include <stdexcept>

// An error that the platform raises (a file that cannot be written or opened, a text that is not
// a number where one must stand). It ends the handler that met it; the handler's caller at the
// event boundary shows it, and the program goes on.
class Platform_Error : public std::runtime_error {
  public:
    explicit Platform_Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

  private:
    QString text_;
};
