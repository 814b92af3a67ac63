#include "gui/wizard/CWizIntroPage.h"

#include "gui/framework/TemplateDialog.h"

namespace wizard::ui {
namespace {

WizardServices OwnedBy(QWidget* owner) {
    WizardServices services;
    services.owner = owner;
    return services;
}

}  // namespace

CWizIntroPage::CWizIntroPage(QWidget* owner)
    : DialogPage(dialogs::kIntroPage, OwnedBy(owner)),
      m_hIcon(dialogs::ui::DialogBuilder::LoadAppIcon()) {}

void CWizIntroPage::BindControls(dialogs::ui::TemplateDialog& window) {
    // "Continue" and "Exit" are the platform's OK and Cancel.
    window.setWindowIcon(m_hIcon);
}

}  // namespace wizard::ui
