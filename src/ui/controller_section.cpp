// The section "Controller" of the settings file: the copy of the controller's own settings.
#include <QDir>
#include <QFile>

#include "files/file_write.h"
#include "files/ini_codec.h"
#include "files/platform_error.h"
#include "files/settings_codec.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/mode_selection.h"
#include "ui/program_context.h"
#include "ui/settings_dialog.h"
#include "ui/settings_file.h"

namespace {

QString Settings_Path(const Program_Context& a) {
    return a.Program_Dir + QStringLiteral("Vevuvored_edizu.ini");
}

// The settings file as it stands; a file that does not exist is an empty one. A file that exists but
// cannot be read gives an empty one to a load (whose keys then take their defaults) and raises an error
// for a save, so that a save never replaces sections it could not see.
enum class Unreadable { Empty, Raise };

Ini_Document Read_Settings_File(const QString& path, Unreadable unreadable) {
    QFile file(path);
    if (!file.exists())
        return Ini_Document::Parse(QByteArray());
    if (!file.open(QIODevice::ReadOnly)) {
        if (unreadable == Unreadable::Empty)
            return Ini_Document::Parse(QByteArray());
        throw Platform_Error(QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return Ini_Document::Parse(file.readAll());
}

}  // namespace

void Save_Controller_Settings(Program_Context& a) {
    const QString path = Settings_Path(a);
    Ini_Document doc = Read_Settings_File(path, Unreadable::Raise);
    Write_Controller_Section(doc, a.settings.controller);
    // A reader holding the file for a moment (the command's watch, a virus scanner) is waited for.
    Write_File_Whole(path, doc.Serialize());
}

void Load_Controller_Settings(Program_Context& a) {
    const Ini_Document doc = Read_Settings_File(Settings_Path(a), Unreadable::Empty);
    Controller_Values& c = a.settings.controller;
    const Controller_Values before = c;
    Read_Controller_Section(doc, c);
    // "Timer used" going to "NO" rebuilds the selectors with the control source as it stood, before the
    // section's values are in place: without the automatic items both sub-modes become by time.
    if (before.timer_used != 0) {
        Controller_Values rebuilt = c;
        rebuilt.modem_used = before.modem_used;
        Offer_Automatic_Modes(rebuilt);
        c.shedule_backlight = rebuilt.shedule_backlight;
        c.shedule_brightness = rebuilt.shedule_brightness;
    }
    Show_Controller_Values(a);

    if (TForm13* autos = a.Form13) {
        autos->TntRadioGroup1Click();
        autos->TntRadioGroup2Click();
    }
    if (a.Form2)
        a.Form2->Enable_Timer_Choice();
    Offer_Selector_Items(a);
}
