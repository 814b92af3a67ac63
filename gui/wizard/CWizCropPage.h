#pragma once
// The crop and scale page (template 107): the user's picture on the white canvas at the scale of
// the "Scale" trackbar and the positions of the two scroll bars, the page's layout image at half
// size beside it, and on request the canvas blacked out where the page's mask hides the picture.
// Scale and positions belong to the page object and so carry over from one skin page to the next.
#include <QPointer>
#include <cstdint>
#include <functional>

#include "platform/Surface.h"
#include "wizard/WizardPage.h"
#include "gui/wizard/WizardServices.h"

class QPainter;
class QWidget;

namespace skin {
struct SkinWorkspace;
}
namespace dialogs::ui {
class TemplateDialog;
}

namespace wizard::ui {

class CWizCropPage final : public WizardPage {
  public:
    // Of the services only the owner is used: the page reports nothing.
    explicit CWizCropPage(skin::SkinWorkspace& workspace, const WizardServices& services = {});
    ~CWizCropPage() override;

    // Opens a fresh window each time: StepNext ("Continue", the canvas composed without the
    // mask), StepBack ("Back") or StepQuitCrop ("Exit", Escape, the close box).
    std::int16_t DoModal() override;

    // The window of the current showing; nullptr while the page is not shown.
    dialogs::ui::TemplateDialog* Window() const { return m_pWindow.data(); }

    // The handlers, as the window's controls call them (valid while a window is shown). code is a
    // wizard::ScrollCode, thumb the thumb position the notification carries.
    void OnHScroll(int code, int thumb);  // scroll bar 1024
    void OnVScroll(int code, int thumb);  // scroll bar 1025
    void OnScaleScroll();                 // trackbar 1029, any notification
    void OnShowMask();                    // check box 1032
    // Draws the picture onto the workspace canvas at the page's scale and positions, ANDs the
    // mask view over it when showMask is set, and repaints the canvas area at once.
    void ComposeCanvas(bool showMask);

    std::int16_t Scale() const { return m_nScale; }
    std::int16_t HorzPos() const { return m_nHorzPos; }
    std::int16_t VertPos() const { return m_nVertPos; }
    // The current page's layout image (empty when templateNN.bmp did not load) and its mask view.
    const platform::Surface& Layout() const { return m_dcLayout; }
    const platform::Surface& MaskView() const { return m_dcMaskView; }
    // Called after every ComposeCanvas, before the repaint.
    void SetComposeObserver(std::function<void()> observer) { m_onComposed = std::move(observer); }

  private:
    class PageWindow;

    void OnInitDialog();
    void OnPaint(QPainter& painter, int right);
    void OnContinue();
    bool IsMaskShown() const;
    void RepaintCanvasArea();

    skin::SkinWorkspace& m_workspace;
    QWidget* m_pOwner;
    QPointer<dialogs::ui::TemplateDialog> m_pWindow;
    platform::Surface m_dcMaskView;
    std::int16_t m_nScale = 100;
    std::int16_t m_nVertPos = 50;
    std::int16_t m_nHorzPos = 50;
    platform::Surface m_dcLayout;
    platform::Surface m_dcLayoutHalf;  // the layout stretched to half size, made once a showing
    std::function<void()> m_onComposed;
};

}  // namespace wizard::ui
