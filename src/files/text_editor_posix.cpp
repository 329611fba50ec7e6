/*
 * Outside Windows the editor is xdg-open, named by its bare name.
 */
#include "files/text_editor.h"

QString Text_Editor_Program() {
    return QStringLiteral("xdg-open");
}
