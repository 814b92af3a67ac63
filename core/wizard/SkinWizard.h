#pragma once
// The wizard driver: shows one page at a time and moves by adding each page's step code to the
// current step.
#include <array>

#include "platform/ListModel.h"
#include "skin/SkinWorkspace.h"
#include "wizard/WizardPage.h"

namespace wizard {

inline constexpr int kWizardPageCount = 6;  // intro, template, picture, crop, blend, finish

// Allocates the three mixer buffers, runs the pages from step 0 until the step reaches 10 or
// more, then frees the buffers, clears the staging folder and lists the archive again (nothing
// selected). A step below 0 or from 6 to 9, which no page's controls produce, has no page and
// ends the wizard like an exit; so does a missing page. m_builtSkin starts empty; the finish
// page names in it the skin it placed.
void RunSkinWizard(skin::SkinWorkspace& workspace, std::array<WizardPage*, kWizardPageCount> pages,
                   platform::ListModel& availableList);

}  // namespace wizard
