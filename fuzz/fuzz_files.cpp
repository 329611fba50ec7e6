// The files that other programs or a hand may write: the settings file, the data file and the
// schedule file, a round trip of the settings file's bytes, and the program's settings taken from
// it: a second load and save of what a save wrote changes nothing.
#include <QDate>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/data_file_format.h"
#include "files/ini_codec.h"
#include "files/settings_codec.h"
#include "model/schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Ini_Document ini = Ini_Document::Parse(bytes);
    if (ini.Serialize() != bytes)
        std::abort();  // what was read is written back unchanged
    ini.integer("Settings", "Attempts");
    ini.boolean("Tablo", "1st_Currency");
    ini.Erase_Section("Settings");
    ini.Set_Text("Controller", "Morning_Time", "07:30:00");
    Ini_Document::Parse(ini.Serialize()).text("Controller", "Morning_Time");
    const auto load_and_save = [](const QByteArray& file) {
        Ini_Document document = Ini_Document::Parse(file);
        Program_Settings settings = Read_Program_Settings(document);
        Read_Controller_Section(document, settings.controller);
        Write_Settings_Sections(document, settings);
        return document.Serialize();
    };
    const QByteArray saved = load_and_save(bytes);
    if (load_and_save(saved) != saved)
        std::abort();
    Data_File_Lines(bytes);
    Shedule_Lookup_Text(bytes, QDate(2026, 5, 14), -127, 128);
    return 0;
}
