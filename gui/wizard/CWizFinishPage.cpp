#include "gui/wizard/CWizFinishPage.h"

#include <QPushButton>
#include <memory>

#include "gui/framework/QtPrompter.h"
#include "gui/framework/TemplateDialog.h"
#include "skin/SkinWorkspace.h"
#include "wizard/FinishSkin.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {
namespace {

constexpr int kCreateAnother = 1000;

class FinishWindow final : public dialogs::ui::TemplateDialog {
  public:
    FinishWindow(skin::SkinWorkspace& workspace, const WizardServices& services)
        : TemplateDialog(dialogs::kFinishPage, services.owner),
          m_workspace(workspace),
          m_pPrompter(services.prompter) {
        if (m_pPrompter == nullptr) {
            m_pOwnPrompter = std::make_unique<platform::ui::QtPrompter>(this);
            m_pPrompter = m_pOwnPrompter.get();
        }
        connect(ControlAs<QPushButton>(kCreateAnother), &QPushButton::clicked, this,
                &FinishWindow::OnCreateAnother);
    }

  protected:
    // Runs before the page shows, so its boxes come first.
    bool OnInitDialog() override {
        BringToForeground();
        StampStagedFontColor(m_workspace, *m_pPrompter);
        if (const auto report = MoveStagedFilesToArchive(m_workspace); !report.Complete())
            m_pPrompter->Show(ArchiveMoveFailureMessage(report));
        return true;
    }
    void OnCancel() override { EndDialog(wizard::StepQuit); }

  private:
    void OnCreateAnother() {
        m_workspace.m_strSkinName.clear();
        EndDialog(wizard::StepRestart);
    }

    skin::SkinWorkspace& m_workspace;
    platform::Prompter* m_pPrompter;
    std::unique_ptr<platform::Prompter> m_pOwnPrompter;
};

}  // namespace

CWizFinishPage::CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : m_workspace(workspace), m_services(services) {}

std::int16_t CWizFinishPage::DoModal() {
    FinishWindow window(m_workspace, m_services);
    return static_cast<std::int16_t>(window.DoModal());
}

}  // namespace wizard::ui
