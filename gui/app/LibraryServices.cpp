/*
 * Builds the library window's services, whose wizard callback captures workspace by reference, so
 * workspace must outlive them.
 */
#include "gui/app/LibraryServices.h"

#include "gui/wizard/SkinWizardPages.h"
#include "platform/MemoryReturn.h"

namespace app::ui {

library::ui::CLibraryDlg::Services LibraryServices(skin::SkinWorkspace& workspace,
                                                   const wizard::ui::WizardServices& pages) {
    library::ui::CLibraryDlg::Services services;
    services.runWizard = [&workspace, pages](QWidget& owner, platform::ListModel& availableList) {
        // A copy is changed, so a null owner is filled anew from the calling window on each run.
        wizard::ui::WizardServices shown = pages;
        if (shown.owner == nullptr)
            shown.owner = &owner;
        wizard::ui::RunSkinWizard(workspace, availableList, shown);
        platform::TrimFreedMemory();
    };
    return services;
}

}  // namespace app::ui
