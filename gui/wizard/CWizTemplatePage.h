#pragma once
// The template page (template 103): the template list, the preview of the chosen template and the
// skin name. "Continue" stages the skin (StageSkinFiles); "Exit", Escape and the close box end
// the wizard.
#include "platform/Surface.h"
#include "wizard/WizardPage.h"
#include "gui/wizard/WizardServices.h"

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizTemplatePage final : public WizardPage {
  public:
    CWizTemplatePage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // Opens a fresh window each time: StepNext once staged, StepStay when "Continue" was refused,
    // StepQuit on exit.
    std::int16_t DoModal() override;

    // The preview of m_strTemplateDir: preview.bmp when it exists, else template00.bmp; empty
    // when neither loads.
    void RefreshTemplatePreview();
    const platform::Surface& Preview() const { return m_dcTemplatePreview; }

  private:
    skin::SkinWorkspace& m_workspace;
    WizardServices m_services;
    platform::Surface m_dcTemplatePreview;  // empty: no preview loaded
};

}  // namespace wizard::ui
