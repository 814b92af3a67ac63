#include "gui/wizard/CWizIntroPage.h"

#include "wizard/StepCodes.h"
#include "gui/framework/TemplateDialog.h"

namespace wizard::ui {
namespace {

class IntroWindow final : public dialogs::ui::TemplateDialog {
  public:
    IntroWindow(QWidget* owner, const QIcon& icon)
        : TemplateDialog(dialogs::kIntroPage, owner), m_icon(icon) {}

  protected:
    bool OnInitDialog() override {
        setWindowIcon(m_icon);
        BringToForeground();
        return true;
    }
    void OnOK() override { EndDialog(wizard::StepNext); }
    void OnCancel() override { EndDialog(wizard::StepQuit); }

  private:
    const QIcon& m_icon;
};

}  // namespace

CWizIntroPage::CWizIntroPage(QWidget* owner)
    : m_pOwner(owner), m_hIcon(dialogs::ui::DialogBuilder::LoadAppIcon()) {}

std::int16_t CWizIntroPage::DoModal() {
    IntroWindow window(m_pOwner, m_hIcon);
    return static_cast<std::int16_t>(window.DoModal());
}

}  // namespace wizard::ui
