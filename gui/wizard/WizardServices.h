#pragma once
// What the wizard's pages talk through. Each left null is the real one: message boxes owned by the
// page's window, Qt's open-file and colour choosers.
#include <array>

#include "wizard/SkinWizard.h"

class QWidget;

namespace platform {
class Choosers;
class Prompter;
}  // namespace platform

namespace wizard::ui {

struct WizardServices {
    platform::Prompter* prompter = nullptr;
    platform::Choosers* choosers = nullptr;
    QWidget* owner = nullptr;  // the window the pages show over; null: the main window
    // Pages that stand in for the ones of a step (tests); a null entry is the real page.
    std::array<WizardPage*, kWizardPageCount> standIns{};
};

}  // namespace wizard::ui
