/*
 * Runs the wizard page on which a skin page is blended with a picture, given a font colour and
 * written out. A showing first paints the unmixed page, then a short timer prepares the mix
 * buffers and makes the first mix. From then on each slider move mixes into the workspace, and
 * ShowMix turns that into m_shown, the image as the chosen depth would store it. The contrast
 * warning, the sample text overlay and the colour suggestion all read m_shown, so it is refreshed
 * before them. "Continue" writes the page with the same depth and dither settings and ends the
 * page.
 */
#include "gui/wizard/CWizBlendPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "dialogs/ControlIds.h"
#include "gui/framework/DialogBuilder.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/QtProgressSink.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/QtScrollNotifier.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/Dither16.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/TextContrast.h"
#include "platform/Choosers.h"
#include "platform/Prompter.h"
#include "skin/AppFolders.h"
#include "skin/PageTextLayout.h"
#include "skin/SampleText.h"
#include "skin/SkinWorkspace.h"
#include "wizard/MixedPage.h"
#include "wizard/PageFiles.h"
#include "wizard/SuggestFontColor.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::blend;

// The slider counts half percents: position 75 is described as 37.5 % picture, and 200 as 100 %.
constexpr int kBlendMax = 200;
// The platform trackbar's page is a fifth of its range.
constexpr int kBlendPage = kBlendMax / 5;
constexpr int kTimerMs = 100;

// The mix is painted at (right - 250, 10); a mix repaints from (right - 260, 0) to (right, 330).
constexpr int kMixFromRight = 250;
constexpr int kMixTop = 10;
constexpr int kMixAreaFromRight = 260;
constexpr int kMixAreaHeight = 330;
constexpr int kSwatchSide = 20;

constexpr char kWriteError[] = "File write error!";

// Our controls, in dialog units: "Suggest" beside "Change", the warning line under the swatch,
// the dither box under the two depths.
constexpr dialogs::DialogControl kSuggestButton{
    dialogs::kNoId, dialogs::ControlKind::PushButton, "Suggest", 130, 130, 40, 12, 0};
constexpr dialogs::DialogControl kContrastLine{
    dialogs::kNoId, dialogs::ControlKind::StaticText, "", 13, 145, 160, 10, 0};
constexpr dialogs::DialogControl kSampleTextBox{
    dialogs::kNoId, dialogs::ControlKind::CheckBox, "Show sample text", 14, 78, 130, 11, 0};
constexpr dialogs::DialogControl kDitherBox{
    dialogs::kNoId, dialogs::ControlKind::CheckBox, "Smooth colours (dither)", 27, 229, 118, 12, 0};

}  // namespace

CWizBlendPage::CWizBlendPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kBlendPage, services), m_workspace(workspace) {}

CWizBlendPage::~CWizBlendPage() = default;

// The brace list is positional, so its order must match the order in which the members of
// m_controls are declared. It has to be assigned first: SwatchRect() reads currentColor, and the
// connections below and in AddOwnControls use sixteenBits.
void CWizBlendPage::BindControls(dialogs::ui::TemplateDialog& window) {
    m_controls = {window.ControlAs<QSlider>(ids::kBlendBar),
                  window.ControlAs<QRadioButton>(ids::kSixteenBits),
                  window.ControlAs<QLabel>(ids::kCurrentColor),
                  window.ControlAs<QLabel>(ids::kMixingNotice),
                  window.ControlAs<QProgressBar>(ids::kProgressBar)};
    m_controls.mix =
        new dialogs::ui::PaintedPicture(*window.Client(),
                                        QRect(window.Client()->width() - kMixFromRight, kMixTop,
                                              imaging::kPageWidth, imaging::kPageHeight),
                                        QStringLiteral("Blended page"));
    m_controls.swatch = new dialogs::ui::PaintedPicture(*window.Client(), SwatchRect(),
                                                        QStringLiteral("Font colour"));
    // The notifier's two arguments are ignored, as OnHScroll asks the slider itself for its
    // position.
    new QtScrollNotifier(*m_controls.blend, QtScrollNotifier::Moves::Itself,
                         [this](int, int) { OnHScroll(); });
    // At 16 bits the page shows what the file will hold, banding and all.
    QObject::connect(m_controls.sixteenBits, &QRadioButton::toggled, &window,
                     [this] { ShowMix(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kChange), &QPushButton::clicked, &window,
                     [this] { ChooseFontColor(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kBack), &QPushButton::clicked, &window,
                     [this] { EndDialog(StepBack); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] { SaveMixedPage(); });
    AddOwnControls(window);
}

void CWizBlendPage::AddOwnControls(dialogs::ui::TemplateDialog& window) {
    using dialogs::ui::DialogBuilder;
    auto* suggest = new QPushButton(QStringLiteral("Suggest"), window.Client());
    suggest->setGeometry(DialogBuilder::PixelRect(kSuggestButton));
    suggest->setAccessibleName(QStringLiteral("Suggest a font colour"));
    auto* warning = new QLabel(window.Client());
    warning->setGeometry(DialogBuilder::PixelRect(kContrastLine));
    warning->setTextFormat(Qt::PlainText);
    warning->setAccessibleName(QStringLiteral("Font colour contrast"));
    warning->hide();
    auto* dither = new QCheckBox(QStringLiteral("Smooth colours (dither)"), window.Client());
    dither->setGeometry(DialogBuilder::PixelRect(kDitherBox));
    dither->setAccessibleName(QStringLiteral("Smooth colours (dither)"));
    auto* sample = new QCheckBox(QStringLiteral("Show sample text"), window.Client());
    sample->setGeometry(DialogBuilder::PixelRect(kSampleTextBox));
    sample->setAccessibleName(QStringLiteral("Show sample text"));
    m_controls.sampleText = sample;
    // Only the overlay changes here, so the text is redrawn from the existing m_shown and nothing
    // is mixed or converted again.
    QObject::connect(sample, &QCheckBox::toggled, &window, [this](bool on) {
        m_sampleText = on;
        UpdateSampleText();
        const int right = Window()->Client()->width();
        Window()->Client()->repaint(
            QRect(right - kMixAreaFromRight, 0, kMixAreaFromRight, kMixAreaHeight));
    });
    m_controls.suggest = suggest;
    m_controls.contrastWarning = warning;
    m_controls.dither = dither;
    // Reached by Tab right after "Change", and the dither box after the depths.
    QWidget::setTabOrder(window.ControlAs<QPushButton>(ids::kChange), suggest);
    QObject::connect(suggest, &QPushButton::clicked, &window, [this] { SuggestFontColor(); });
    QObject::connect(dither, &QCheckBox::toggled, &window, [this](bool on) {
        m_dither = on;
        ShowMix();
    });
    // Greying the box out at 24 bits leaves its tick and m_dither alone, so the choice is back
    // when the user returns to 16 bits. Dithered() checks the depth itself and does not rely on
    // the box being disabled.
    QObject::connect(m_controls.sixteenBits, &QRadioButton::toggled, dither,
                     [dither](bool on) { dither->setEnabled(on); });
}

int CWizBlendPage::Depth() const {
    return m_controls.sixteenBits->isChecked() ? 16 : 24;
}

bool CWizBlendPage::Dithered() const {
    return m_dither && Depth() == 16;
}

void CWizBlendPage::OnInitDialog() {
    // Cleared before anything else, so that Mix() does nothing until OnTimer has filled the
    // buffers for the page now being shown.
    m_prepared = false;
    QSlider* blend = m_controls.blend;
    blend->setRange(0, kBlendMax);
    blend->setSingleStep(1);
    blend->setPageStep(kBlendPage);
    // m_nBlendPos belongs to the page object, not to the slider, so a later showing starts at the
    // position last used.
    blend->setValue(m_nBlendPos);
    LoadBlendSources(m_workspace);
    // Read once a showing: the warning and the sample text follow every mix.
    m_textLayout = skin::ReadPageTextLayout(skin::PageFilePath(
        m_workspace.m_strTemplateDir, "text", CurrentPageNumber(m_workspace), ".txt"));
    // Every showing starts at 16 bits. If the button was not checked yet, this already runs
    // ShowMix through its toggled signal, which is why the sources and the text layout are loaded
    // above it.
    m_controls.sixteenBits->setChecked(true);
    m_controls.dither->setEnabled(true);
    {
        // Both boxes take their remembered state with signals blocked. Otherwise each restored
        // tick would run its handler and repaint the page ahead of the single ShowMix below.
        const QSignalBlocker quiet(m_controls.dither);
        m_controls.dither->setChecked(m_dither);
        const QSignalBlocker still(m_controls.sampleText);
        m_controls.sampleText->setChecked(m_sampleText);
    }
    // Called explicitly because setChecked sends no signal when 16 bits was already on. Nothing is
    // mixed yet, so the picture is described as the layout of the page.
    ShowMix();
    // The buffers are prepared once the page is on the screen.
    QTimer::singleShot(kTimerMs, Window(), [this] { OnTimer(); });
}

// Reached from the timer or from SaveMixedPage, whichever comes first; m_prepared turns the later
// call into a no-op.
void CWizBlendPage::OnTimer() {
    if (m_prepared)
        return;
    QLabel* notice = m_controls.mixingNotice;
    QProgressBar* bar = m_controls.progress;
    notice->show();
    bar->show();
    // show() alone would leave the notice and the bar unpainted until events are processed;
    // repaint() draws them before the long preparation starts.
    Window()->Client()->repaint();
    platform::ui::QtProgressSink progress(*bar);
    wizard::PrepareMixBuffers(m_workspace, progress);
    // Must be set before Mix() below, which returns at once while it is false.
    m_prepared = true;
    notice->hide();
    bar->hide();
    Mix();
}

void CWizBlendPage::OnHScroll() {
    // The trackbar moves itself; during an action its slider position is already the new one.
    const auto position = static_cast<std::int16_t>(m_controls.blend->sliderPosition());
    // A notification that leaves the slider where it was costs no new mix. The range of 0 to 200
    // fits the 16-bit position.
    if (position == m_nBlendPos)
        return;
    m_nBlendPos = position;
    Mix();
}

void CWizBlendPage::Mix() {
    // Before the buffers hold this page's samples a mix would show another page's.
    if (!m_prepared)
        return;
    wizard::MixPage(m_workspace, imaging::BalanceFromBlendPos(m_nBlendPos));
    ShowMix();
    // The callback is optional and runs last, when the new mix is already on the screen.
    if (m_onMixed)
        m_onMixed();
}

// Brings everything derived from the workspace's mix up to date without mixing again, so a change
// of depth or dither is enough to call it. m_shown has to be rebuilt first, since the warning is
// measured on it and the sample text is drawn over a copy of it.
void CWizBlendPage::ShowMix() {
    wizard::MixedPageAsStored(m_workspace, Depth(), Dithered(), m_shown);
    UpdateContrastWarning();
    UpdateSampleText();
    DescribePictures();
    const int right = Window()->Client()->width();
    Window()->Client()->repaint(
        QRect(right - kMixAreaFromRight, 0, kMixAreaFromRight, kMixAreaHeight));
}

void CWizBlendPage::DescribePictures() {
    const int depth = m_controls.sixteenBits->isChecked() ? 16 : 24;
    const QString page = QString::fromStdString(CurrentPageNumber(m_workspace));
    m_controls.mix->Describe(
        m_prepared ? QStringLiteral("Page %1 blended %2 % picture, at %3 bits")
                         .arg(page)
                         .arg(m_nBlendPos / 2.0)
                         .arg(depth)
                   : QStringLiteral("Layout of page %1, at %2 bits").arg(page).arg(depth));
    const platform::Color c = m_workspace.m_crFontColor;
    m_controls.swatch->Describe(QStringLiteral("Font colour %1, %2, %3")
                                    .arg(platform::RedOf(c))
                                    .arg(platform::GreenOf(c))
                                    .arg(platform::BlueOf(c)));
}

void CWizBlendPage::OnPaint(QPainter& painter, int right) {
    platform::ui::PaintSurface(painter, right - kMixFromRight, kMixTop, Painted(), 0, 0,
                               imaging::kPageWidth, imaging::kPageHeight);
    const platform::Color c = m_workspace.m_crFontColor;
    // A dark ring just outside the square, so a white or cream colour still shows.
    const QRect ring = SwatchRect().adjusted(-1, -1, 1, 1);
    // The ring is a filled square of 22 by 22 pixels; the 20 by 20 swatch painted over it leaves a
    // border one pixel wide.
    painter.fillRect(ring, Window()->palette().color(QPalette::Shadow));
    painter.fillRect(SwatchRect(), QColor(static_cast<int>(platform::RedOf(c)),
                                          static_cast<int>(platform::GreenOf(c)),
                                          static_cast<int>(platform::BlueOf(c))));
}

// Derived from the label's geometry, so the swatch follows the label: one at x 10, y 100 and 60
// wide puts the swatch at (75, 97).
QRect CWizBlendPage::SwatchRect() const {
    const QRect label = m_controls.currentColor->geometry();
    // The label's right edge as the platform counts it: one past its last pixel.
    const int right = label.x() + label.width();
    return {right + 5, label.y() - 3, kSwatchSide, kSwatchSide};
}

void CWizBlendPage::ChooseFontColor() {
    // A cancelled chooser returns nothing and the workspace keeps its colour; the repaint below
    // then shows the same state again.
    if (const std::optional<platform::Color> chosen =
            Choosers().ChooseColor(m_workspace.m_crFontColor))
        m_workspace.m_crFontColor = *chosen;
    RepaintAfterColourChange();
}

void CWizBlendPage::SuggestFontColor() {
    m_workspace.m_crFontColor = wizard::SuggestFontColor(
        wizard::SkinTextPixelsSoFar(m_workspace, m_shown), wizard::TemplateFontColor(m_workspace));
    // The colour shows on the page only with text in it.
    if (!m_controls.sampleText->isChecked()) {
        // The box is ticked with its signal blocked, so m_sampleText is set by hand as the handler
        // would have done. The page is then repainted once, by RepaintAfterColourChange.
        const QSignalBlocker quiet(m_controls.sampleText);
        m_controls.sampleText->setChecked(true);
        m_sampleText = true;
    }
    RepaintAfterColourChange();
}

// The font colour is no part of the mix, so m_shown stays as it is. The page area is repainted
// only when sample text shows the colour there.
void CWizBlendPage::RepaintAfterColourChange() {
    UpdateContrastWarning();
    DescribePictures();
    if (m_sampleText) {
        UpdateSampleText();
        const int right = Window()->Client()->width();
        Window()->Client()->repaint(
            QRect(right - kMixAreaFromRight, 0, kMixAreaFromRight, kMixAreaHeight));
    }
    // The ring lies outside this rectangle and does not depend on the font colour.
    Window()->Client()->repaint(SwatchRect());
}

void CWizBlendPage::UpdateSampleText() {
    if (!m_sampleText)
        return;
    // The text goes onto a copy. Drawn into m_shown, it would count as page background in the
    // contrast measurement and in the next colour suggestion.
    m_sample = m_shown;
    skin::DrawSampleText(m_sample, m_textLayout, m_workspace.m_crFontColor);
}

void CWizBlendPage::UpdateContrastWarning() {
    QLabel* line = m_controls.contrastWarning;
    // Measured only inside the text rectangles of this page's layout, against the image without
    // sample text, so ticking the sample box does not alter the result.
    const imaging::ContrastMeasure m =
        imaging::MeasureTextContrast(m_shown, m_textLayout.Rectangles(), m_workspace.m_crFontColor);
    if (m.Readable()) {
        line->hide();
        return;
    }
    line->setText(QString::fromStdString("Hard to read here: " +
                                         imaging::FormatContrastRatio(m.worstDecile)));
    line->show();
}

void CWizBlendPage::SaveMixedPage() {
    // "Continue" before the timer fired would write the layout image unmixed.
    OnTimer();
    bool written = false;
    {
        // The inner scope ends the wait cursor before a message box can open.
        WaitCursor wait;
        // Depth and dither come from the same two functions ShowMix uses, so the file is written
        // with the settings of the picture on the screen.
        written = WriteMixedPage(m_workspace, Depth(), Dithered());
    }
    if (!written)
        Prompter().Show(
            {kWriteError, "", platform::MessageButtons::Ok, platform::MessageIcon::None});
    // The value AdvancePageIndex returns becomes the page's result, as StepBack does for the
    // "Back" button.
    EndDialog(AdvancePageIndex(m_workspace));
}

}  // namespace wizard::ui
