#include "gui/wizard/CWizCropPage.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>

#include "dialogs/ControlIds.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/QtScrollNotifier.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/Resample.h"
#include "skin/SkinWorkspace.h"
#include "wizard/ComposeCanvas.h"
#include "wizard/MaskThreshold.h"
#include "wizard/PageFiles.h"
#include "wizard/ScaleRange.h"
#include "wizard/ScrollRule.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::crop;

constexpr int kPositionMax = 100;

// The canvas is painted at (right - 250, 10); a compose repaints from (right - 255, 0) to
// (right, 308).
constexpr int kCanvasFromRight = 250;
constexpr int kCanvasTop = 10;
constexpr int kCanvasAreaFromRight = 255;
constexpr int kCanvasAreaHeight = 308;
// The layout image at half size.
constexpr QPoint kLayoutOrigin(30, 170);
constexpr int kHalfWidth = imaging::kPageWidth / 2;
constexpr int kHalfHeight = imaging::kPageHeight / 2;

platform::Surface HalfSize(const platform::Surface& layout) {
    if (layout.IsEmpty())
        return {};
    // Beyond a layout smaller than the page the preview is white, as reads outside it are.
    platform::Surface half(kHalfWidth, kHalfHeight, platform::Rgb(255, 255, 255));
    imaging::StretchBlt(half, 0, 0, kHalfWidth, kHalfHeight, layout, 0, 0, imaging::kPageWidth,
                        imaging::kPageHeight);
    return half;
}

// The scroll rule on one scroll bar and its field; true when the field changed. The scroll bar's
// own position, not the field, is the starting point, so the end notification after a step
// beyond an end brings the field back within 0 … 100.
bool Scroll(QScrollBar& bar, std::int16_t& field, int code, int thumb) {
    const std::int16_t next = NextScrollPosition(code, static_cast<std::int16_t>(bar.value()),
                                                 static_cast<std::int16_t>(thumb));
    if (next == field)
        return false;
    field = next;
    bar.setValue(next);  // the scroll bar keeps itself within its range
    return true;
}

void SetUpScrollBar(QScrollBar& bar, int position) {
    bar.setRange(0, kPositionMax);
    bar.setSingleStep(1);
    // No page: the platform's square thumb.
    bar.setPageStep(0);
    bar.setValue(position);
}

}  // namespace

CWizCropPage::CWizCropPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kCropPage, services),
      m_workspace(workspace),
      m_dcMaskView(imaging::kPageWidth, imaging::kPageHeight, platform::Rgb(255, 255, 255)) {}

CWizCropPage::~CWizCropPage() = default;

void CWizCropPage::BindControls(dialogs::ui::TemplateDialog& window) {
    m_controls = {
        window.ControlAs<QScrollBar>(ids::kHorzBar), window.ControlAs<QScrollBar>(ids::kVertBar),
        window.ControlAs<QSlider>(ids::kScaleBar), window.ControlAs<QCheckBox>(ids::kShowMask)};
    using Moves = QtScrollNotifier::Moves;
    new QtScrollNotifier(*m_controls.horz, Moves::ByHandler,
                         [this](int code, int thumb) { OnHScroll(code, thumb); });
    new QtScrollNotifier(*m_controls.vert, Moves::ByHandler,
                         [this](int code, int thumb) { OnVScroll(code, thumb); });
    new QtScrollNotifier(*m_controls.scale, Moves::Itself, [this](int, int) { OnScaleScroll(); });
    QObject::connect(m_controls.showMask, &QCheckBox::clicked, &window, [this] { OnShowMask(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kBack), &QPushButton::clicked, &window,
                     [this] { EndDialog(StepBack); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] { OnContinue(); });
}

void CWizCropPage::OnInitDialog() {
    WaitCursor wait;
    SetUpScrollBar(*m_controls.horz, m_nHorzPos);
    SetUpScrollBar(*m_controls.vert, m_nVertPos);
    const std::string page = CurrentPageNumber(m_workspace);
    m_dcLayout = LoadBitmapSurface(TemplatePagePath(m_workspace, "template", page));
    m_dcLayoutHalf = HalfSize(m_dcLayout);
    m_workspace.m_dcMask = LoadBitmapSurface(TemplatePagePath(m_workspace, "mask", page));
    BuildMaskView(m_workspace.m_dcMask, m_dcMaskView);
    // The last position shows the whole picture, however large; a scale kept from a larger
    // picture's page comes back within this picture's range.
    const imaging::PixelSize size = m_workspace.m_picture.GetPixelSize(m_workspace.m_dcCanvas);
    const int maxScale = MaxScale(size.cx, size.cy);
    m_nScale = static_cast<std::int16_t>(std::min<int>(m_nScale, maxScale));
    QSlider* scale = m_controls.scale;
    scale->setRange(kScaleMin, maxScale);
    scale->setSingleStep(ScaleLineStep(maxScale));
    scale->setPageStep(ScalePageStep(maxScale));
    scale->setValue(m_nScale);
    m_controls.showMask->setChecked(false);
    ComposeCanvas(false);
}

void CWizCropPage::OnPaint(QPainter& painter, int right) {
    platform::ui::PaintSurface(painter, right - kCanvasFromRight, kCanvasTop,
                               m_workspace.m_dcCanvas, 0, 0, imaging::kPageWidth,
                               imaging::kPageHeight);
    platform::ui::PaintSurface(painter, kLayoutOrigin.x(), kLayoutOrigin.y(), m_dcLayoutHalf, 0, 0,
                               kHalfWidth, kHalfHeight);
}

void CWizCropPage::OnHScroll(int code, int thumb) {
    if (Scroll(*m_controls.horz, m_nHorzPos, code, thumb))
        ComposeCanvas(IsMaskShown());
}

void CWizCropPage::OnVScroll(int code, int thumb) {
    if (Scroll(*m_controls.vert, m_nVertPos, code, thumb))
        ComposeCanvas(IsMaskShown());
}

void CWizCropPage::OnScaleScroll() {
    // The trackbar moves itself; during an action its slider position is already the new one.
    m_nScale = static_cast<std::int16_t>(m_controls.scale->sliderPosition());
    ComposeCanvas(IsMaskShown());
}

void CWizCropPage::OnShowMask() {
    ComposeCanvas(IsMaskShown());
    RepaintCanvasArea();
}

void CWizCropPage::OnContinue() {
    ComposeCanvas(false);
    EndDialog(StepNext);
}

void CWizCropPage::ComposeCanvas(bool showMask) {
    wizard::ComposeCanvas(m_workspace.m_dcCanvas, m_workspace.m_picture, m_nScale, m_nHorzPos,
                          m_nVertPos, showMask ? &m_dcMaskView : nullptr);
    if (m_onComposed)
        m_onComposed();
    RepaintCanvasArea();
}

bool CWizCropPage::IsMaskShown() const {
    return m_controls.showMask->isChecked();
}

void CWizCropPage::RepaintCanvasArea() {
    dialogs::ui::TemplateDialog* window = Window();
    if (window == nullptr)
        return;
    const int right = window->width();
    window->repaint(
        QRect(right - kCanvasAreaFromRight, 0, kCanvasAreaFromRight, kCanvasAreaHeight));
}

}  // namespace wizard::ui
