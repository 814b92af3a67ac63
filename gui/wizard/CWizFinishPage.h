#pragma once
// The finish page (template 140). Before it shows it stamps the font colour into the staged page
// text files and moves the staged skin into the archive. "Create another skin ..." (and Enter)
// empties the skin name and goes back to the template page; "Exit", Escape and the close box end
// the wizard.
#include "gui/wizard/DialogPage.h"

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizFinishPage final : public DialogPage {
  public:
    CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // DoModal opens a fresh window each time: StepRestart or StepQuit.

  private:
    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    void OnCreateAnother();

    skin::SkinWorkspace& m_workspace;
};

}  // namespace wizard::ui
