#include "gui/wizard/CWizBlendPage.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "skin/SkinWorkspace.h"
#include "imaging/PageMixer.h"
#include "gui/framework/QtChoosers.h"
#include "gui/framework/QtProgressSink.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "wizard/MixedPage.h"
#include "gui/wizard/QtScrollNotifier.h"
#include "gui/wizard/WaitCursor.h"

namespace wizard::ui {
namespace {

constexpr int kSixteenBits = 1013;
constexpr int kCurrentColor = 1017;
constexpr int kBlendBar = 1018;
constexpr int kChange = 1019;
constexpr int kMixingNotice = 1022;
constexpr int kProgressBar = 1023;
constexpr int kBack = 1003;
constexpr int kContinue = 1004;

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

class CWizBlendPage::PageWindow final : public dialogs::ui::TemplateDialog {
  public:
    PageWindow(CWizBlendPage& page, QWidget* owner)
        : TemplateDialog(dialogs::kBlendPage, owner),
          m_page(page),
          m_prompter(this),
          m_choosers(this) {}

    platform::Prompter& Prompter() { return m_prompter; }
    platform::Choosers& Choosers() { return m_choosers; }

  protected:
    bool OnInitDialog() override {
        BringToForeground();
        m_page.OnInitDialog();
        return true;
    }
    // No control sends OK; should the platform, it is "Continue".
    void OnOK() override { m_page.SaveMixedPage(); }
    void OnCancel() override { EndDialog(wizard::StepQuit); }
    void paintEvent(QPaintEvent* event) override {
        TemplateDialog::paintEvent(event);
        QPainter painter(this);
        m_page.OnPaint(painter, width());
    }

  private:
    CWizBlendPage& m_page;
    platform::ui::QtPrompter m_prompter;
    platform::ui::QtChoosers m_choosers;
};

CWizBlendPage::CWizBlendPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : m_workspace(workspace), m_services(services) {}

CWizBlendPage::~CWizBlendPage() = default;

std::int16_t CWizBlendPage::DoModal() {
    PageWindow window(*this, m_services.owner);
    m_pWindow = &window;
    m_pShownPrompter = m_services.prompter != nullptr ? m_services.prompter : &window.Prompter();
    m_pShownChoosers = m_services.choosers != nullptr ? m_services.choosers : &window.Choosers();
    m_bPrepared = false;
    new QtScrollNotifier(*window.ControlAs<QSlider>(kBlendBar), QtScrollNotifier::Moves::Itself,
                         [this](int, int) { OnHScroll(); });
    QObject::connect(window.ControlAs<QPushButton>(kChange), &QPushButton::clicked, &window,
                     [this] { ChooseFontColor(); });
    QObject::connect(window.ControlAs<QPushButton>(kBack), &QPushButton::clicked, &window,
                     [&window] { window.EndDialog(wizard::StepBack); });
    QObject::connect(window.ControlAs<QPushButton>(kContinue), &QPushButton::clicked, &window,
                     [this] { SaveMixedPage(); });
    const int code = window.DoModal();
    m_pWindow = nullptr;
    m_pShownPrompter = nullptr;
    m_pShownChoosers = nullptr;
    return static_cast<std::int16_t>(code);
}

void CWizBlendPage::OnInitDialog() {
    auto* blend = m_pWindow->ControlAs<QSlider>(kBlendBar);
    blend->setRange(0, kBlendMax);
    blend->setSingleStep(1);
    blend->setPageStep(kBlendPage);
    blend->setValue(m_nBlendPos);
    LoadBlendSources(m_workspace);
    m_pWindow->ControlAs<QRadioButton>(kSixteenBits)->setChecked(true);
    // The buffers are prepared once the page is on the screen.
    QTimer::singleShot(kTimerMs, m_pWindow.data(), [this] { OnTimer(); });
}

void CWizBlendPage::OnTimer() {
    if (m_bPrepared)
        return;
    QWidget* notice = m_pWindow->Control(kMixingNotice);
    auto* bar = m_pWindow->ControlAs<QProgressBar>(kProgressBar);
    notice->show();
    bar->show();
    m_pWindow->repaint();
    platform::ui::QtProgressSink progress(*bar);
    wizard::PrepareMixBuffers(m_workspace, progress);
    m_bPrepared = true;
    notice->hide();
    bar->hide();
    Mix();
}

void CWizBlendPage::OnHScroll() {
    // The trackbar moves itself; during an action its slider position is already the new one.
    const auto position =
        static_cast<std::int16_t>(m_pWindow->ControlAs<QSlider>(kBlendBar)->sliderPosition());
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
    if (m_onMixed)
        m_onMixed();
    const int right = m_pWindow->width();
    m_pWindow->repaint(QRect(right - kMixAreaFromRight, 0, kMixAreaFromRight, kMixAreaHeight));
}

void CWizBlendPage::OnPaint(QPainter& painter, int right) {
    platform::ui::PaintSurface(painter, right - kMixFromRight, kMixTop, m_workspace.m_dcMix, 0, 0,
                               imaging::kPageWidth, imaging::kPageHeight);
    const platform::Color c = m_workspace.m_crFontColor;
    painter.fillRect(SwatchRect(), QColor(static_cast<int>(platform::RedOf(c)),
                                          static_cast<int>(platform::GreenOf(c)),
                                          static_cast<int>(platform::BlueOf(c))));
}

QRect CWizBlendPage::SwatchRect() const {
    const QRect label = m_pWindow->Control(kCurrentColor)->geometry();
    // The label's right edge as the platform counts it: one past its last pixel.
    const int right = label.x() + label.width();
    return {right + 5, label.y() - 3, kSwatchSide, kSwatchSide};
}

void CWizBlendPage::ChooseFontColor() {
    if (const std::optional<platform::Color> chosen =
            m_pShownChoosers->ChooseColor(platform::Rgb(0, 0, 0)))
        m_workspace.m_crFontColor = *chosen;
    m_pWindow->repaint(SwatchRect());
}

void CWizBlendPage::SaveMixedPage() {
    // "Continue" before the timer fired would write the layout image unmixed.
    OnTimer();
    const int depth = m_pWindow->ControlAs<QRadioButton>(kSixteenBits)->isChecked() ? 16 : 24;
    bool written = false;
    {
        WaitCursor wait;
        written = WriteMixedPage(m_workspace, depth);
    }
    if (!written)
        m_pShownPrompter->Show(
            {kWriteError, "", platform::MessageButtons::Ok, platform::MessageIcon::None});
    m_pWindow->EndDialog(AdvancePageIndex(m_workspace));
}

}  // namespace wizard::ui
