#pragma once
// The blend page (template 108): the current skin page mixed from the canvas and the layout image
// through the page's mask at the balance of the "Template" … "Picture" trackbar, the font colour
// for the whole skin, and the depth the page is written at. "Continue" writes the staged page
// bitmap and goes on to the picture page for the next page number, or to the finish page.
#include <cstdint>
#include <functional>

#include "gui/wizard/DialogPage.h"
#include "platform/Surface.h"
#include "skin/PageTextLayout.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QProgressBar;
class QRadioButton;
class QRect;
class QSlider;

namespace skin {
struct SkinWorkspace;
}

namespace dialogs::ui {
class PaintedPicture;
}

namespace wizard::ui {

class CWizBlendPage final : public DialogPage {
  public:
    explicit CWizBlendPage(skin::SkinWorkspace& workspace, const WizardServices& services = {});
    ~CWizBlendPage() override;

    // DoModal opens a fresh window each time: StepNext or StepNextPage ("Continue"), StepBack
    // ("Back") or StepQuit ("Exit", Escape, the close box).

    // The handlers, as the window calls them (valid while a window is shown).
    // The one-shot timer of the showing: prepares the buffers and mixes; once a showing.
    void OnTimer();
    void OnHScroll();  // trackbar 1018, any notification
    void ChooseFontColor();
    // "Suggest": the colour that reads best on the pages so far and this one.
    void SuggestFontColor();
    void SaveMixedPage();

    std::int16_t BlendPos() const { return m_nBlendPos; }
    // What the page shows: the mix as the file will hold it at the chosen depth.
    const platform::Surface& Shown() const { return m_shown; }
    // What is painted: Shown(), with sample text on it when "Show sample text" is ticked.
    const platform::Surface& Painted() const { return m_sampleText ? m_sample : m_shown; }
    // The swatch square in client coordinates: 20 × 20, 5 pixels right of "Current Color:" and
    // 3 pixels above its top.
    QRect SwatchRect() const;
    // Called after every mix, before the repaint.
    void SetMixObserver(std::function<void()> observer) { m_onMixed = std::move(observer); }

  private:
    // The controls the handlers read, valid while a window is shown.
    struct BlendControls {
        QSlider* blend = nullptr;
        QRadioButton* sixteenBits = nullptr;
        QLabel* currentColor = nullptr;
        QLabel* mixingNotice = nullptr;
        QProgressBar* progress = nullptr;
        dialogs::ui::PaintedPicture* mix = nullptr;
        dialogs::ui::PaintedPicture* swatch = nullptr;
        // Ours, added in code.
        QPushButton* suggest = nullptr;
        QLabel* contrastWarning = nullptr;
        QCheckBox* dither = nullptr;
        QCheckBox* sampleText = nullptr;
    };

    void AddOwnControls(dialogs::ui::TemplateDialog& window);
    // The line under the swatch: shown while the colour reads badly on this page.
    void UpdateContrastWarning();
    // The sample text in the current colour over the shown page, when asked for.
    void UpdateSampleText();
    void RepaintAfterColourChange();
    int Depth() const;
    bool Dithered() const;

    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    // No control sends OK; should the platform, it is "Continue".
    void OnOK() override { SaveMixedPage(); }
    void OnPaint(QPainter& painter, int right) override;
    void Mix();
    // Brings the shown page up to date with the mix and the chosen depth and repaints it.
    void ShowMix();
    void DescribePictures();

    skin::SkinWorkspace& m_workspace;
    BlendControls m_controls;
    // Whether the buffers hold the samples of the current showing.
    bool m_prepared = false;
    std::int16_t m_nBlendPos = 100;
    // "Smooth colours (dither)", kept from one page of the skin to the next.
    bool m_dither = false;
    // "Show sample text": the shown page with sample entries on it, painted instead of it.
    bool m_sampleText = false;
    platform::Surface m_sample;
    // Where the current page's text file places text.
    skin::PageTextLayout m_textLayout;
    platform::Surface m_shown;
    std::function<void()> m_onMixed;
};

}  // namespace wizard::ui
