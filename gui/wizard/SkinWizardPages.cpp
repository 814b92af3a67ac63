/*
 * Builds the wizard's page objects on the stack, lets the services put their own page at a step,
 * and hands the row of pointers to the core driver of the same name.
 */
#include "gui/wizard/SkinWizardPages.h"

#include "gui/wizard/CWizBlendPage.h"
#include "gui/wizard/CWizCropPage.h"
#include "gui/wizard/CWizFinishPage.h"
#include "gui/wizard/CWizIntroPage.h"
#include "gui/wizard/CWizPicturePage.h"
#include "gui/wizard/CWizTemplatePage.h"
#include "wizard/SkinWizard.h"

namespace wizard::ui {

void RunSkinWizard(skin::SkinWorkspace& workspace, platform::ListModel& availableList,
                   const WizardServices& services) {
    // Destroyed in the opposite order: finish first, intro last.
    CWizIntroPage intro(services.owner);
    CWizTemplatePage templatePage(workspace, services);
    CWizPicturePage picture(workspace, services);
    CWizCropPage crop(workspace, services);
    CWizBlendPage blend(workspace, services);
    CWizFinishPage finish(workspace, services);

    // Array order is step order and the index into standIns. The array owns nothing, so the pages
    // must outlive the driver's call.
    std::array<WizardPage*, kWizardPageCount> pages = {&intro, &templatePage, &picture,
                                                       &crop,  &blend,        &finish};
    // Only the pointer is swapped; the built page still lives until the return.
    for (std::size_t step = 0; step < pages.size(); ++step) {
        if (services.standIns[step] != nullptr)
            pages[step] = services.standIns[step];
    }
    wizard::RunSkinWizard(workspace, pages, availableList);
}

}  // namespace wizard::ui
