/*
 * Shows the wizard's first page as a modal window and returns the user's choice as a step code: OK
 * goes on to the next step, Cancel quits.
 */
#include "wizard/ui/CWizIntroPage.h"

#include "app/SkinConstants.h"
#include "resources/ui/CTemplateDialog.h"

namespace wizard::ui {
namespace {

class IntroWindow final : public resources::ui::CTemplateDialog {
  public:
    IntroWindow(QWidget* owner, const QIcon& icon)
        : CTemplateDialog(resources::kIntroPage, owner), m_icon(icon) {}

  protected:
    bool OnInitDialog() override {
        setWindowIcon(m_icon);
        BringToForeground();
        return true;
    }
    void OnOK() override { EndDialog(app::StepNext); }
    void OnCancel() override { EndDialog(app::StepQuit); }

  private:
    // A reference to the page's icon, so the window must not outlive the page. DoModal keeps the
    // window local, which ensures that.
    const QIcon& m_icon;
};

}  // namespace

CWizIntroPage::CWizIntroPage(QWidget* owner)
    : m_pOwner(owner), m_hIcon(resources::ui::DialogBuilder::LoadAppIcon()) {}

std::int16_t CWizIntroPage::DoModal() {
    IntroWindow window(m_pOwner, m_hIcon);
    return static_cast<std::int16_t>(window.DoModal());
}

}  // namespace wizard::ui
