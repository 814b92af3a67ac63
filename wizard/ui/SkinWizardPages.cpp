#include "wizard/ui/SkinWizardPages.h"

#include "resources/ui/CTemplateDialog.h"  // the pages keep pointers to their windows
#include "wizard/SkinWizard.h"
#include "wizard/ui/CWizBlendPage.h"
#include "wizard/ui/CWizCropPage.h"
#include "wizard/ui/CWizFinishPage.h"
#include "wizard/ui/CWizIntroPage.h"
#include "wizard/ui/CWizPicturePage.h"
#include "wizard/ui/CWizTemplatePage.h"

namespace wizard::ui {

void RunSkinWizard(app::SkinWorkspace& workspace, library::ListModel& availableList,
                   const WizardServices& services) {
    // Destroyed in the opposite order: finish first, intro last.
    CWizIntroPage intro(services.owner);
    CWizTemplatePage templatePage(workspace, services);
    CWizPicturePage picture(workspace, services);
    CWizCropPage crop(workspace, services);
    CWizBlendPage blend(workspace, services);
    CWizFinishPage finish(workspace, services);

    std::array<WizardPage*, kWizardPageCount> pages = {&intro, &templatePage, &picture,
                                                       &crop,  &blend,        &finish};
    for (std::size_t step = 0; step < pages.size(); ++step) {
        if (services.standIns[step] != nullptr)
            pages[step] = services.standIns[step];
    }
    // The qualifier selects the function in the outer namespace, not this one of the same name.
    wizard::RunSkinWizard(workspace, pages, availableList);
}

}  // namespace wizard::ui
