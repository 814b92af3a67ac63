#include "gui/wizard/CWizFinishPage.h"

#include <QPushButton>

#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "platform/Prompter.h"
#include "skin/SkinWorkspace.h"
#include "wizard/FinishSkin.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {

namespace ids = dialogs::ids::finish;

CWizFinishPage::CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kFinishPage, services), m_workspace(workspace) {}

void CWizFinishPage::BindControls(dialogs::ui::TemplateDialog& window) {
    QObject::connect(window.ControlAs<QPushButton>(ids::kCreateAnother), &QPushButton::clicked,
                     &window, [this] { OnCreateAnother(); });
}

// Runs before the page shows, so its boxes come first.
void CWizFinishPage::OnInitDialog() {
    StampStagedFontColor(m_workspace, Prompter());
    if (const auto report = MoveStagedFilesToArchive(m_workspace); !report.Complete())
        Prompter().Show(ArchiveMoveFailureMessage(report));
}

void CWizFinishPage::OnCreateAnother() {
    m_workspace.m_strSkinName.clear();
    EndDialog(StepRestart);
}

}  // namespace wizard::ui
