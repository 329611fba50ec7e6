// The settings file's sections "Settings" and "Tablo": every setting of the program but the
// controller's own, which keeps its section untouched here.
#include "ui/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/file_write.h"
#include "files/ini_codec.h"
#include "files/settings_codec.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/tablo_type.h"

namespace {

QString Settings_Path(const Program_Context& a) {
    return a.Program_Dir + QStringLiteral("Vevuvored_edizu.ini");
}

}  // namespace

void Save_Settings(Program_Context& a) {
    if (a.Starting)
        return;
    const QString path = Settings_Path(a);

    QByteArray old_bytes;
    QFile file(path);
    if (file.exists()) {
        // A file that is there but cannot be read is not overwritten: its other sections would be lost.
        if (!file.open(QIODevice::ReadOnly))
            throw Platform_Error(QStringLiteral("Unable to write to ") +
                                 QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        old_bytes = file.readAll();
        file.close();
    }
    Ini_Document ini = Ini_Document::Parse(old_bytes);
    Write_Settings_Sections(ini, a.settings);
    Write_File_Whole(path, ini.Serialize());
}

void Load_Settings(Program_Context& a) {
    QByteArray bytes;
    QFile file(Settings_Path(a));
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();

    const Controller_Values controller = a.settings.controller;  // the start-up does not read its section
    a.settings = Read_Program_Settings(Ini_Document::Parse(bytes));
    a.settings.controller = controller;
    a.Baud_Text = QStringLiteral("9600");
    a.Parity_Text = QStringLiteral("None");
    a.Digit_Count = a.settings.digits;

    TForm1* main = a.Form1;
    TForm2* dialog = a.Form2;
    TForm12* board = a.Form12;
    if (main)
        main->move(20, 20);
    // The windows show the settings; then what the shown settings do to the windows is done once.
    if (dialog)
        dialog->Show_Settings();
    if (board)
        board->Show_Settings();
    if (main)
        main->Show_Settings();
    if (dialog) {
        dialog->Apply_Backlight_Shown();
        dialog->Apply_Brightness_Shown();
        dialog->Apply_Replies();
    }
    if (main)
        for (int row = 1; row <= 10; ++row)
            main->Apply_Row_Enable(row);
    if (board)
        board->Apply_Board_Type();
    // A data file that cannot be written is reported on its own; the rest of the load goes on.
    if (main)
        Run_Handler(a.notices, [main] { main->Load_Rows(TForm1::Send_Changed::No); });
    Offer_Selector_Items(a);
}
