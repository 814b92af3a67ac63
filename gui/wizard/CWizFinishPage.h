#pragma once
// The finish page (template 140). Before it shows it stamps the font colour into the staged page
// text files and moves the staged skin into the archive. "Create another skin ..." (and Enter)
// empties the skin name and goes back to the template page; "Exit", Escape and the close box end
// the wizard.
#include "wizard/WizardPage.h"
#include "gui/wizard/WizardServices.h"

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizFinishPage final : public WizardPage {
  public:
    CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // Opens a fresh window each time: StepRestart or StepQuit.
    std::int16_t DoModal() override;

  private:
    skin::SkinWorkspace& m_workspace;
    WizardServices m_services;
};

}  // namespace wizard::ui
