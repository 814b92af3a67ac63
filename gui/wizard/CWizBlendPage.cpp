#include "gui/wizard/CWizBlendPage.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "dialogs/ControlIds.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/QtProgressSink.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/QtScrollNotifier.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "platform/Choosers.h"
#include "platform/Prompter.h"
#include "skin/SkinWorkspace.h"
#include "wizard/MixedPage.h"
#include "wizard/PageFiles.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::blend;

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

}  // namespace

CWizBlendPage::CWizBlendPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kBlendPage, services), m_workspace(workspace) {}

CWizBlendPage::~CWizBlendPage() = default;

void CWizBlendPage::BindControls(dialogs::ui::TemplateDialog& window) {
    m_controls = {window.ControlAs<QSlider>(ids::kBlendBar),
                  window.ControlAs<QRadioButton>(ids::kSixteenBits),
                  window.ControlAs<QLabel>(ids::kCurrentColor),
                  window.ControlAs<QLabel>(ids::kMixingNotice),
                  window.ControlAs<QProgressBar>(ids::kProgressBar)};
    m_controls.mix = new dialogs::ui::PaintedPicture(
        window,
        QRect(window.width() - kMixFromRight, kMixTop, imaging::kPageWidth, imaging::kPageHeight),
        QStringLiteral("Blended page"));
    m_controls.swatch =
        new dialogs::ui::PaintedPicture(window, SwatchRect(), QStringLiteral("Font colour"));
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
}

void CWizBlendPage::OnInitDialog() {
    m_bPrepared = false;
    QSlider* blend = m_controls.blend;
    blend->setRange(0, kBlendMax);
    blend->setSingleStep(1);
    blend->setPageStep(kBlendPage);
    blend->setValue(m_nBlendPos);
    LoadBlendSources(m_workspace);
    m_controls.sixteenBits->setChecked(true);
    ShowMix();
    // The buffers are prepared once the page is on the screen.
    QTimer::singleShot(kTimerMs, Window(), [this] { OnTimer(); });
}

void CWizBlendPage::OnTimer() {
    if (m_bPrepared)
        return;
    QLabel* notice = m_controls.mixingNotice;
    QProgressBar* bar = m_controls.progress;
    notice->show();
    bar->show();
    Window()->repaint();
    platform::ui::QtProgressSink progress(*bar);
    wizard::PrepareMixBuffers(m_workspace, progress);
    m_bPrepared = true;
    notice->hide();
    bar->hide();
    Mix();
}

void CWizBlendPage::OnHScroll() {
    // The trackbar moves itself; during an action its slider position is already the new one.
    const auto position = static_cast<std::int16_t>(m_controls.blend->sliderPosition());
    if (position == m_nBlendPos)
        return;
    m_nBlendPos = position;
    Mix();
}

void CWizBlendPage::Mix() {
    // Before the buffers hold this page's samples a mix would show another page's.
    if (!m_bPrepared)
        return;
    wizard::MixPage(m_workspace, imaging::BalanceFromBlendPos(m_nBlendPos));
    ShowMix();
    if (m_onMixed)
        m_onMixed();
}

void CWizBlendPage::ShowMix() {
    imaging::StoreAtDepth(m_workspace.m_dcMix, m_controls.sixteenBits->isChecked() ? 16 : 24,
                          m_dcShown);
    DescribePictures();
    const int right = Window()->width();
    Window()->repaint(QRect(right - kMixAreaFromRight, 0, kMixAreaFromRight, kMixAreaHeight));
}

void CWizBlendPage::DescribePictures() {
    const int depth = m_controls.sixteenBits->isChecked() ? 16 : 24;
    const QString page = QString::fromStdString(CurrentPageNumber(m_workspace));
    m_controls.mix->Describe(
        m_bPrepared ? QStringLiteral("Page %1 blended %2 % picture, at %3 bits")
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
    platform::ui::PaintSurface(painter, right - kMixFromRight, kMixTop, m_dcShown, 0, 0,
                               imaging::kPageWidth, imaging::kPageHeight);
    const platform::Color c = m_workspace.m_crFontColor;
    // A dark ring just outside the square, so a white or cream colour still shows.
    const QRect ring = SwatchRect().adjusted(-1, -1, 1, 1);
    painter.fillRect(ring, Window()->palette().color(QPalette::Shadow));
    painter.fillRect(SwatchRect(), QColor(static_cast<int>(platform::RedOf(c)),
                                          static_cast<int>(platform::GreenOf(c)),
                                          static_cast<int>(platform::BlueOf(c))));
}

QRect CWizBlendPage::SwatchRect() const {
    const QRect label = m_controls.currentColor->geometry();
    // The label's right edge as the platform counts it: one past its last pixel.
    const int right = label.x() + label.width();
    return {right + 5, label.y() - 3, kSwatchSide, kSwatchSide};
}

void CWizBlendPage::ChooseFontColor() {
    if (const std::optional<platform::Color> chosen =
            Choosers().ChooseColor(m_workspace.m_crFontColor))
        m_workspace.m_crFontColor = *chosen;
    DescribePictures();
    Window()->repaint(SwatchRect());
}

void CWizBlendPage::SaveMixedPage() {
    // "Continue" before the timer fired would write the layout image unmixed.
    OnTimer();
    const int depth = m_controls.sixteenBits->isChecked() ? 16 : 24;
    bool written = false;
    {
        WaitCursor wait;
        written = WriteMixedPage(m_workspace, depth);
    }
    if (!written)
        Prompter().Show(
            {kWriteError, "", platform::MessageButtons::Ok, platform::MessageIcon::None});
    EndDialog(AdvancePageIndex(m_workspace));
}

}  // namespace wizard::ui
