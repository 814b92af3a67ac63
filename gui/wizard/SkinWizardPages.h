#pragma once
// The skin wizard as the library window runs it: the six page windows over the core driver.
#include "gui/wizard/WizardServices.h"

namespace skin {
struct SkinWorkspace;
}
namespace library {
class ListModel;
}

namespace wizard::ui {

// Builds the six pages (intro, template, picture, crop, blend, finish) for one run, runs them
// from the intro page until the wizard ends and destroys them in the opposite order. Afterwards
// the staging folder is gone and availableList holds the archive again, nothing selected.
void RunSkinWizard(skin::SkinWorkspace& workspace, platform::ListModel& availableList,
                   const WizardServices& services);

}  // namespace wizard::ui
