#pragma once
// The finish page (template 140). Before it shows it writes the typed description, stamps the font
// colour into the staged page text files and moves the staged skin into the archive; beside the
// template's texts a strip shows every page of the finished skin at half size. "Create another
// skin ..." (and Enter) empties the skin name and goes back to the template page; "Exit", Escape
// and the close box end the wizard.
#include "gui/wizard/DialogPage.h"
#include "platform/Surface.h"

class QScrollArea;

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizFinishPage final : public DialogPage {
  public:
    CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // DoModal opens a fresh window each time: StepRestart or StepQuit.

    // The strip of the showing: every page of the skin as the archive holds it, at half size
    // with its page number, one under the other.
    const platform::Surface& Strip() const { return m_strip; }

  private:
    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    void OnCreateAnother();
    void ShowPagesStrip();

    skin::SkinWorkspace& m_workspace;
    QScrollArea* m_stripArea = nullptr;
    platform::Surface m_strip;
};

}  // namespace wizard::ui
