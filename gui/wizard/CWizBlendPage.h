#pragma once
// The blend page (template 108): the current skin page mixed from the canvas and the layout image
// through the page's mask at the balance of the "Template" … "Picture" trackbar, the font colour
// for the whole skin, and the depth the page is written at. "Continue" writes the staged page
// bitmap and goes on to the picture page for the next page number, or to the finish page.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "wizard/WizardPage.h"
#include "gui/wizard/WizardServices.h"

class QPainter;
class QRect;
class QWidget;

namespace skin {
struct SkinWorkspace;
}
namespace dialogs::ui {
class TemplateDialog;
}

namespace wizard::ui {

class CWizBlendPage final : public WizardPage {
  public:
    explicit CWizBlendPage(skin::SkinWorkspace& workspace, const WizardServices& services = {});
    ~CWizBlendPage() override;

    // Opens a fresh window each time: StepNext or StepNextPage ("Continue"), StepBack ("Back")
    // or StepQuit ("Exit", Escape, the close box).
    std::int16_t DoModal() override;

    // The window of the current showing; nullptr while the page is not shown.
    dialogs::ui::TemplateDialog* Window() const { return m_pWindow.data(); }

    // The handlers, as the window calls them (valid while a window is shown).
    // The one-shot timer of the showing: prepares the buffers and mixes; once a showing.
    void OnTimer();
    void OnHScroll();  // trackbar 1018, any notification
    void ChooseFontColor();
    void SaveMixedPage();

    std::int16_t BlendPos() const { return m_nBlendPos; }
    // The swatch square in client coordinates: 20 × 20, 5 pixels right of "Current Color:" and
    // 3 pixels above its top.
    QRect SwatchRect() const;
    // Called after every mix, before the repaint.
    void SetMixObserver(std::function<void()> observer) { m_onMixed = std::move(observer); }

  private:
    class PageWindow;

    void OnInitDialog();
    void OnPaint(QPainter& painter, int right);
    void Mix();

    skin::SkinWorkspace& m_workspace;
    WizardServices m_services;
    QPointer<dialogs::ui::TemplateDialog> m_pWindow;
    // For the current showing: the collaborators in use, and whether the buffers hold its samples.
    platform::Prompter* m_pShownPrompter = nullptr;
    platform::Choosers* m_pShownChoosers = nullptr;
    bool m_bPrepared = false;
    std::int16_t m_nBlendPos = 100;
    std::function<void()> m_onMixed;
};

}  // namespace wizard::ui
