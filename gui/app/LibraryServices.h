#pragma once
// What the application gives the library window: the real message boxes and handheld link, and
// the skin wizard behind "Create a Custom Skin ...". The library window knows the wizard only
// through this callback, so the two windows' folders stay apart.
#include "gui/library/CLibraryDlg.h"
#include "gui/wizard/WizardServices.h"

namespace skin {
struct SkinWorkspace;
}

namespace app::ui {

// pages: what the wizard's pages talk through; an owner left null is the library window.
library::ui::CLibraryDlg::Services LibraryServices(skin::SkinWorkspace& workspace,
                                                   const wizard::ui::WizardServices& pages = {});

}  // namespace app::ui
