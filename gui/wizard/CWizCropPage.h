#pragma once
// The crop and scale page (template 107): the user's picture on the white canvas at the scale of
// the "Scale" trackbar and the positions of the two scroll bars, the page's layout image at half
// size beside it, and on request the canvas blacked out where the page's mask hides the picture.
// Scale and positions belong to the page object and so carry over from one skin page to the next.
#include <QPoint>
#include <cstdint>
#include <functional>

#include "gui/wizard/DialogPage.h"
#include "platform/Surface.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QSlider;

namespace dialogs::ui {
class PaintedPicture;
}

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizCropPage final : public DialogPage {
  public:
    // Of the services only the owner is used: the page reports nothing.
    explicit CWizCropPage(skin::SkinWorkspace& workspace, const WizardServices& services = {});
    ~CWizCropPage() override;

    // DoModal opens a fresh window each time: StepNext ("Continue", the canvas composed without
    // the mask), StepBack ("Back") or StepQuitCrop ("Exit", Escape, the close box).

    // The handlers, as the window's controls call them (valid while a window is shown). code is a
    // wizard::ScrollCode, thumb the thumb position the notification carries.
    void OnHScroll(int code, int thumb);  // scroll bar 1024
    void OnVScroll(int code, int thumb);  // scroll bar 1025
    void OnScaleScroll();                 // trackbar 1029, any notification
    void OnShowMask();                    // check box 1032
    // The canvas handled directly, at points in page pixels (0, 0 at the canvas's top left).
    // A key: the arrows step the scroll bars as their own arrow keys do (left and right the
    // horizontal one, up and down the vertical one), Page Up and Page Down page the vertical one;
    // false for another key.
    bool OnCanvasKey(int key);
    // The button went down on the canvas: a drag starts from the positions now.
    void OnCanvasPress();
    // A drag from `from` to `to`: the positions that keep the picture under the pointer, as the
    // scroll bars' thumbs give them; done when the button is let go.
    void OnCanvasDrag(const QPoint& from, const QPoint& to, bool done);
    // Wheel notches over the canvas at `at` (away from the user positive): the trackbar's line
    // step per notch, towards its minimum (a larger picture) for positive ones, then the
    // positions that keep the point under the pointer where they can.
    void OnCanvasWheel(const QPoint& at, int notches);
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
    // The controls the handlers read, valid while a window is shown.
    struct CropControls {
        QScrollBar* horz = nullptr;
        QScrollBar* vert = nullptr;
        QSlider* scale = nullptr;
        QCheckBox* showMask = nullptr;
        dialogs::ui::PaintedPicture* canvas = nullptr;
        dialogs::ui::PaintedPicture* layout = nullptr;
        QLabel* scaleReadout = nullptr;
    };

    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    // No control sends OK; should the platform, it is "Continue".
    void OnOK() override { OnContinue(); }
    void OnCancel() override { EndDialog(StepQuitCrop); }
    void OnPaint(QPainter& painter, int right) override;
    void OnContinue();
    bool IsMaskShown() const;
    void RepaintCanvasArea();
    void DescribePictures();
    // One scroll action on a scroll bar's handler, then the end notification.
    void ScrollTo(bool horizontal, int code, int thumb);

    skin::SkinWorkspace& m_workspace;
    CropControls m_controls;
    platform::Surface m_dcMaskView;
    std::int16_t m_nScale = 100;
    std::int16_t m_nVertPos = 50;
    std::int16_t m_nHorzPos = 50;
    platform::Surface m_dcLayout;
    platform::Surface m_layoutHalf;  // the layout stretched to half size, made once a showing
    std::function<void()> m_onComposed;
    // Where a drag began: the positions then.
    std::int16_t m_dragHorz = 50;
    std::int16_t m_dragVert = 50;
    // The picture's point a turn of the wheel keeps under the pointer, while the pointer and the
    // positions stay where the last notch left them.
    struct WheelAnchor {
        QPoint at;
        double alongX = 0.5, alongY = 0.5;
        std::int16_t horz = -1, vert = -1;
    };
    WheelAnchor m_wheel;
};

}  // namespace wizard::ui
