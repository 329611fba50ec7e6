// The main window's brightness and backlight selectors, the codes they stand for, and the rule that
// offers or withdraws their automatic items.
#include "ui/mode_selection.h"

#include "board/settings_line.h"
#include "model/mode_codes.h"
#include "ui/auto_controls.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui/run_handler.h"
#include "ui/settings_dialog.h"
#include "ui/show_value.h"
#include "ui_tform1.h"

namespace {

constexpr int kBySchedule = 1;

// One main selector with the part of the automatic controls dialog that belongs to it.
struct Selector_Parts {
    Radio_Group* selector;
    int Controller_Values::*mode;
    int automatic_item;
    Automatic_Group group;  // the dialog's group of this selector's automatic settings
    int Controller_Values::*other_mode;
    int other_automatic_item;
    Program_Context* context;
};

Selector_Parts Brightness_Parts(Program_Context& a) {
    return {a.Form1->ui()->RadioGroup1,
            &Controller_Values::brightness_mode,
            kBrightness_Automatic,
            Automatic_Group::Brightness,
            &Controller_Values::back_light_mode,
            kBacklight_Automatic,
            &a};
}

Selector_Parts Backlight_Parts(Program_Context& a) {
    return {a.Form1->ui()->RadioGroup2,
            &Controller_Values::back_light_mode,
            kBacklight_Automatic,
            Automatic_Group::Backlight,
            &Controller_Values::brightness_mode,
            kBrightness_Automatic,
            &a};
}

// A fixed level: no sub-mode, the automatic group is out of use, and the dialog goes away unless the
// other selector is on automatic (nothing chosen counts as not automatic).
void Level_Steps(const Selector_Parts& p, int other_mode) {
    TForm13* autos = p.context->Form13;
    autos->Choose_Sub_Mode(p.group, -1);
    autos->Use_Group(p.group, false);
    if (other_mode < p.other_automatic_item)
        autos->hide();
}

// Automatic: the sub-mode is chosen (its change runs the dialog's sub-mode handler), the group is
// put in use and the dialog is shown, not modal.
void Automatic_Steps(const Selector_Parts& p, int sub_mode) {
    TForm13* autos = p.context->Form13;
    autos->Choose_Sub_Mode(p.group, sub_mode);
    autos->Use_Group(p.group, true);
    autos->show();
}

void Selector_Chosen(const Selector_Parts& p) {
    const Controller_Values& c = p.context->settings.controller;
    const int item = c.*p.mode;
    if (item == -1)
        return;
    if (item < p.automatic_item)
        Level_Steps(p, c.*p.other_mode);
    else
        Automatic_Steps(p, kBySchedule);
}

// Shows what a code from the board stands for. The item is taken without the selector's own handler:
// that handler would choose "by schedule" (and look the schedule file up) before the code's own
// sub-mode is put in place. other_mode is the other selector's item as it stands then.
void Apply_Choice(const Selector_Parts& p, const Mode_Choice& choice, int other_mode) {
    Program_Context& a = *p.context;
    a.settings.controller.*p.mode = choice.item;
    a.Form1->Show_Mode_Choices();
    if (choice.item == -1) {
        a.Form13->Choose_Sub_Mode(p.group, 0);
        return;
    }
    if (choice.sub_mode == -1)
        Level_Steps(p, other_mode);
    else
        Automatic_Steps(p, choice.sub_mode);
}

}  // namespace

void Show_Controller_Values(Program_Context& a) {
    if (a.Form1)
        a.Form1->Show_Mode_Choices();
    if (a.Form13)
        a.Form13->Show_Controller_Values();
    if (a.Form2)
        a.Form2->Show_Controller_Values();
}

void Offer_Selector_Items(Program_Context& a) {
    Controller_Values& c = a.settings.controller;
    const bool offered = Automatic_Offered(c);
    if (a.Form1)
        a.Form1->Offer_Automatic_Items(offered);
    if (a.Form13)
        a.Form13->Offer_Sub_Modes(offered);
    Offer_Automatic_Modes(c);
    if (a.Form1) {
        a.Form1->Show_Mode_Choices();
        a.Form1->Buttons_arrange();
    }
}

void Apply_Board_Controller_Settings(Program_Context& a, const Controller_Codes& codes) {
    Controller_Values& c = a.settings.controller;
    const int brightness_before = c.brightness_mode;
    Apply_Controller_Codes(c, codes);
    const Controller_Values taken = c;
    Show_Controller_Values(a);
    // The selectors follow their codes in the board's order: backlight first, while the brightness
    // selector still holds its previous item.
    Apply_Choice(Backlight_Parts(a), Backlight_Choice_Of(codes.backlight_code), brightness_before);
    Apply_Choice(Brightness_Parts(a), Brightness_Choice_Of(codes.brightness_code), c.back_light_mode);
    c = taken;
    Show_Controller_Values(a);
    a.Form13->TntRadioGroup1Click();
    a.Form13->TntRadioGroup2Click();
}

// A choice may show the automatic controls dialog and look the schedule up for both of its groups:
// each distinct error text is shown once.
void TForm1::RadioGroup1Click() {
    const Notice_Scope once(ctx().notices);
    Selector_Chosen(Brightness_Parts(ctx()));
}

void TForm1::RadioGroup2Click() {
    const Notice_Scope once(ctx().notices);
    Selector_Chosen(Backlight_Parts(ctx()));
}

void TForm1::Apply_Backlight_Code(int code) {
    Apply_Choice(Backlight_Parts(ctx()), Backlight_Choice_Of(code),
                 ctx().settings.controller.brightness_mode);
}

void TForm1::Apply_Brightness_Code(int code) {
    Apply_Choice(Brightness_Parts(ctx()), Brightness_Choice_Of(code),
                 ctx().settings.controller.back_light_mode);
}

void Wire_Mode_Selection(Program_Context& a) {
    TForm1* main = a.Form1;
    TForm2* settings = a.Form2;
    Controller_Values* c = &a.settings.controller;
    QObject::connect(main->ui()->RadioGroup1, &Radio_Group::clicked, main, Handler(a.notices, [main, c] {
                         c->brightness_mode = main->ui()->RadioGroup1->itemIndex();
                         main->RadioGroup1Click();
                     }));
    QObject::connect(main->ui()->RadioGroup2, &Radio_Group::clicked, main, Handler(a.notices, [main, c] {
                         c->back_light_mode = main->ui()->RadioGroup2->itemIndex();
                         main->RadioGroup2Click();
                     }));
    QObject::connect(settings->Timer_Choice(), &Radio_Group::clicked, settings,
                     Handler(a.notices, [settings] { settings->RadioGroup4Click(); }));
    QObject::connect(settings->Control_Source_Choice(), &Radio_Group::clicked, settings,
                     Handler(a.notices, [settings] { settings->RadioGroup2Click(); }));
}

void TForm1::Show_Mode_Choices() {
    Controller_Values& c = ctx().settings.controller;
    Show_Choice(ui_->RadioGroup1, c.brightness_mode);
    Show_Choice(ui_->RadioGroup2, c.back_light_mode);
}

void TForm1::Offer_Automatic_Items(bool offered) {
    const auto set_items = [](Radio_Group* selector, const QStringList& items) {
        selector->setItems(items);
        selector->setColumns(static_cast<int>(items.size()));  // all in one row
    };
    QStringList brightness_items{ui_->minLabel->text(), QStringLiteral("25%"), QStringLiteral("50%"),
                                 QStringLiteral("75%"), QStringLiteral("100%")};
    QStringList backlight_items{ui_->offLabel->text(), ui_->onLabel->text()};
    if (offered) {
        brightness_items << ui_->autoLabel->text();
        backlight_items << ui_->autoLabel->text();
    }
    set_items(ui_->RadioGroup1, brightness_items);
    set_items(ui_->RadioGroup2, backlight_items);
}
