// Selection of the board's port and the search for it, as the settings dialog's port box shows them.
#include <QApplication>
#include <QPalette>

#include "session/board_session.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/settings_dialog.h"
#include "ui_tform2.h"

// Paints the box's field and button red on failure, otherwise back to the application palette's
// colours; the "failed" property keeps the state readable from the widget.
void TForm2::Colour_Port_Box(bool failed) {
    QComboBox* box = ui_->ComboBox1;
    QPalette p = box->palette();
    p.setColor(QPalette::Base, failed ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    p.setColor(QPalette::Button, failed ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
    box->setPalette(p);
    box->setProperty("failed", failed);
}

void TForm2::Show_Port_Settings() {
    const Program_Context& a = ctx();
    ui_->ComboBox1->setCurrentText(a.settings.port_number);
    ui_->ComboBox3->setCurrentText(a.Parity_Text);
    ui_->ComboBox11->setCurrentText(a.Baud_Text);
}

void TForm2::ComboBox1Change() {
    ctx().session->Select_Port(ui_->ComboBox1->currentText());
}

// Starts the search; the completion result is ignored here.
void TForm2::Button2Click() {
    ctx().session->Search([](bool) {});
}

// The failure colour is cleared and the list emptied, so the box lists only the ports this search
// opens.
void TForm2::Search_Started() {
    ctx().Form1->Set_Status(0, QStringLiteral("Searching tablos port"));
    Colour_Port_Box(false);
    ui_->ComboBox1->clear();
}

// Each opened port is added and made current, so the latest one stays shown; its name goes to
// status panel 1.
void TForm2::Search_Port_Opened(const QString& port_name) {
    ctx().Form1->Set_Status(1, port_name);
    ui_->ComboBox1->addItem(port_name);
    ui_->ComboBox1->setCurrentText(port_name);
}

// Red marks a selected port whose opening failed.
void TForm2::Port_Selected(const QString& port_name, bool open_failed) {
    ui_->ComboBox1->setCurrentText(port_name);
    Colour_Port_Box(open_failed);
}
