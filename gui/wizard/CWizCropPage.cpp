/*
 * Lets the user place a picture on a skin page by composing it onto the workspace canvas at one
 * scale and two positions, with an optional mask over it. Scroll bars, trackbar, keys, drags and
 * the wheel all end in the same scroll handlers, which store the new value in the page's fields
 * and recompose. BindControls must run before OnInitDialog, which loads the page's images, fits
 * the ranges to the picture and makes the first composition. Because the canvas belongs to the
 * workspace and the mask is drawn into it, Continue composes once more without the mask before the
 * dialog ends.
 */
#include "gui/wizard/CWizCropPage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <algorithm>

#include "dialogs/ControlIds.h"
#include "gui/framework/QtPaths.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/QtScrollNotifier.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/Resample.h"
#include "skin/SkinWorkspace.h"
#include "wizard/CanvasHandling.h"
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
// The canvas as the keyboard and the mouse reach it: the picture and a focus frame around it.
constexpr int kFocusMargin = 3;
// The scale readout, left of the trackbar.
constexpr QRect kReadoutArea(150, 196, 54, 14);

// Only "%1" is a place marker; the lone percent sign after it stays as text, so 75 reads "75 %".
QString ScaleReadout(int scale) {
    return QStringLiteral("%1 %").arg(scale);
}

// The canvas's own widget: keys, drags and the wheel go to the page, in page pixels.
class CanvasArea final : public dialogs::ui::PaintedPicture {
  public:
    CanvasArea(QWidget& window, const QRect& area, CWizCropPage& page)
        : PaintedPicture(window, area, QStringLiteral("Picture on the page")), m_page(page) {
        setFocusPolicy(Qt::StrongFocus);
        TakeMouse(true);
        setCursor(Qt::OpenHandCursor);
    }

  protected:
    // The keypad flag is masked out so that arrows on the numeric keypad count as plain keys. With
    // Shift, Ctrl or Alt held the page is not asked at all and the key goes to the base class.
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || !m_page.OnCanvasKey(event->key()))
            PaintedPicture::keyPressEvent(event);  // Enter and Escape go on to the window
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        // Kept in widget coordinates, without ToPage: a drag uses only the difference between two
        // points, so the frame's offset cancels out.
        m_from = event->position().toPoint();
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        m_page.OnCanvasPress();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragging)
            m_page.OnCanvasDrag(m_from, event->position().toPoint(), false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go of another button leaves a running drag alone, and a release with no drag
        // begun here is ignored.
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        m_page.OnCanvasDrag(m_from, event->position().toPoint(), true);
    }
    // Fine-grained wheels and touchpads send parts of a notch, so the angle is summed until it
    // makes a whole one. With 120 to a notch, three events of 50 give 0, 0 and then 1 notch, with
    // 30 carried over. Division truncates towards zero, so -150 likewise gives -1 and keeps -30.
    // The horizontal angle counts only when the vertical one is zero.
    void wheelEvent(QWheelEvent* event) override {
        const QPoint angle = event->angleDelta();
        m_wheelAngle += angle.y() != 0 ? angle.y() : angle.x();
        const int notches = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
        m_wheelAngle -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0)
            m_page.OnCanvasWheel(ToPage(event->position().toPoint()), notches);
        // Accepted even when no whole notch came of it, so that the parent does not also act on
        // the turn.
        event->accept();
    }

  private:
    // The widget is larger than the page by the focus margin on each side, so widget point (3, 3)
    // is page pixel (0, 0).
    static QPoint ToPage(const QPoint& at) { return at - QPoint(kFocusMargin, kFocusMargin); }

    CWizCropPage& m_page;
    QPoint m_from;
    bool m_dragging = false;
    int m_wheelAngle = 0;  // turned but not yet a whole notch, in eighths of a degree
};

platform::Surface HalfSize(const platform::Surface& layout) {
    if (layout.IsEmpty())
        return {};
    // Beyond a layout smaller than the page the preview is white, as reads outside it are.
    platform::Surface half(kHalfWidth, kHalfHeight, platform::Rgb(255, 255, 255));
    // The source rectangle is the full page size, not the layout's own, so the reduction stays at
    // one half whatever the size of the loaded image.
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
    // An unchanged field returns false, which spares the caller a compose; an end notification
    // that only confirms the position therefore costs no redraw.
    if (next == field)
        return false;
    field = next;
    bar.setValue(next);  // the scroll bar keeps itself within its range
    return true;
}

void SetUpScrollBar(QScrollBar& bar, int position) {
    // The range has to come before the value: setValue clamps to the range in force, and Qt's
    // default range ends at 99, which would turn a kept position of 100 into 99.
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
    // The list fills the first four members in the order the struct declares them and sets the
    // remaining pointers back to null, so none from an earlier window survives. Reordering
    // CropControls means reordering this list.
    m_controls = {
        window.ControlAs<QScrollBar>(ids::kHorzBar), window.ControlAs<QScrollBar>(ids::kVertBar),
        window.ControlAs<QSlider>(ids::kScaleBar), window.ControlAs<QCheckBox>(ids::kShowMask)};
    using Moves = QtScrollNotifier::Moves;
    new QtScrollNotifier(*m_controls.horz, Moves::ByHandler,
                         [this](int code, int thumb) { OnHScroll(code, thumb); });
    new QtScrollNotifier(*m_controls.vert, Moves::ByHandler,
                         [this](int code, int thumb) { OnVScroll(code, thumb); });
    // The code and thumb are dropped because OnScaleScroll reads the position from the trackbar
    // itself.
    new QtScrollNotifier(*m_controls.scale, Moves::Itself, [this](int, int) { OnScaleScroll(); });
    // clicked comes from the user's action and not from setChecked, so clearing the box in
    // OnInitDialog does not start a compose of its own.
    QObject::connect(m_controls.showMask, &QCheckBox::clicked, &window, [this] { OnShowMask(); });
    const int right = window.Client()->width();
    // Growing the area by the margin puts its top left corner at (right - 253, 7), still inside
    // the region that RepaintCanvasArea redraws.
    auto* canvas = new CanvasArea(
        *window.Client(),
        QRect(right - kCanvasFromRight, kCanvasTop, imaging::kPageWidth, imaging::kPageHeight)
            .adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin, kFocusMargin),
        *this);
    m_controls.canvas = canvas;
    // After "Continue", before the scroll bars that move the picture.
    QWidget::setTabOrder(window.Control(ids::kContinue), canvas);
    m_controls.layout = new dialogs::ui::PaintedPicture(
        *window.Client(), QRect(kLayoutOrigin, QSize(kHalfWidth, kHalfHeight)),
        QStringLiteral("Template layout at half size"));
    m_controls.scaleReadout = new QLabel(window.Client());
    m_controls.scaleReadout->setGeometry(kReadoutArea);
    m_controls.scaleReadout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_controls.scaleReadout->show();
    QObject::connect(
        m_controls.scale, &QSlider::valueChanged, m_controls.scaleReadout,
        [label = m_controls.scaleReadout](int value) { label->setText(ScaleReadout(value)); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kBack), &QPushButton::clicked, &window,
                     [this] { EndDialog(StepBack); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] { OnContinue(); });
}

// Starts each showing from the positions and scale the page object still holds. The files are read
// again for the current page number, and the mask must be loaded before the mask view is built
// from it.
void CWizCropPage::OnInitDialog() {
    WaitCursor wait;
    SetUpScrollBar(*m_controls.horz, m_nHorzPos);
    SetUpScrollBar(*m_controls.vert, m_nVertPos);
    const std::string page = CurrentPageNumber(m_workspace);
    m_dcLayout = LoadBitmapSurface(TemplatePagePath(m_workspace, "template", page));
    m_layoutHalf = HalfSize(m_dcLayout);
    m_workspace.m_dcMask = LoadBitmapSurface(TemplatePagePath(m_workspace, "mask", page));
    BuildMaskView(m_workspace.m_dcMask, m_dcMaskView);
    // The last position shows the whole picture, however large; a scale kept from a larger
    // picture's page comes back within this picture's range.
    const imaging::PixelSize size = m_workspace.m_picture.GetPixelSize(m_workspace.m_dcCanvas);
    const int maxScale = MaxScale(size.cx, size.cy);
    // A kept scale of 180 becomes 150 if this picture allows no more than 150. The cut is stored
    // in the field, so a later page with a larger limit starts from 150 and not from 180.
    m_nScale = static_cast<std::int16_t>(std::min<int>(m_nScale, maxScale));
    QSlider* scale = m_controls.scale;
    // As with the scroll bars, the range is set before the value, which would otherwise be clamped
    // to the old range.
    scale->setRange(kScaleMin, maxScale);
    scale->setSingleStep(ScaleLineStep(maxScale));
    scale->setPageStep(ScalePageStep(maxScale));
    scale->setValue(m_nScale);
    // valueChanged is emitted only when the value differs, so a trackbar already standing at this
    // scale would leave the readout without text.
    m_controls.scaleReadout->setText(ScaleReadout(m_nScale));
    // Cleared before composing because DescribePictures reads the box; the description then agrees
    // with the unmasked canvas.
    m_controls.showMask->setChecked(false);
    ComposeCanvas(false);
}

// The canvas is placed from the right edge and the layout from the left, matching the rectangles
// BindControls gave the two widgets. The two places have to change together.
void CWizCropPage::OnPaint(QPainter& painter, int right) {
    platform::ui::PaintSurface(painter, right - kCanvasFromRight, kCanvasTop,
                               m_workspace.m_dcCanvas, 0, 0, imaging::kPageWidth,
                               imaging::kPageHeight);
    platform::ui::PaintSurface(painter, kLayoutOrigin.x(), kLayoutOrigin.y(), m_layoutHalf, 0, 0,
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

// There is no check for an unchanged scale here, unlike in Scroll, so each notification composes
// again.
void CWizCropPage::OnScaleScroll() {
    // The trackbar moves itself; during an action its slider position is already the new one.
    m_nScale = static_cast<std::int16_t>(m_controls.scale->sliderPosition());
    ComposeCanvas(IsMaskShown());
}

void CWizCropPage::OnShowMask() {
    // The mask is ANDed into the canvas pixels, so unticking the box cannot simply uncover the
    // picture; it has to be drawn afresh.
    ComposeCanvas(IsMaskShown());
    RepaintCanvasArea();
}

// A handled key returns true even when the position is already at its end and nothing moves, so it
// is not passed on to the window.
bool CWizCropPage::OnCanvasKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            ScrollTo(true, kScrollLineUp, 0);
            return true;
        case Qt::Key_Right:
            ScrollTo(true, kScrollLineDown, 0);
            return true;
        case Qt::Key_Up:
            ScrollTo(false, kScrollLineUp, 0);
            return true;
        case Qt::Key_Down:
            ScrollTo(false, kScrollLineDown, 0);
            return true;
        case Qt::Key_PageUp:
            ScrollTo(false, kScrollPageUp, 0);
            return true;
        case Qt::Key_PageDown:
            ScrollTo(false, kScrollPageDown, 0);
            return true;
        default:
            return false;
    }
}

void CWizCropPage::ScrollTo(bool horizontal, int code, int thumb) {
    if (horizontal) {
        OnHScroll(code, thumb);
        // The value is read after the first call, when the bar has already clamped it. If a step
        // takes the field to 101 while the bar stops at 100, this second call is what brings the
        // field back to 100.
        OnHScroll(kScrollEnd, m_controls.horz->value());
    } else {
        OnVScroll(code, thumb);
        OnVScroll(kScrollEnd, m_controls.vert->value());
    }
}

// Each move of a drag is worked out from these starting positions and the pressed point, not from
// the previous move, so rounding to whole positions does not add up along the way.
void CWizCropPage::OnCanvasPress() {
    m_dragHorz = m_nHorzPos;
    m_dragVert = m_nVertPos;
}

void CWizCropPage::OnCanvasDrag(const QPoint& from, const QPoint& to, bool done) {
    const imaging::PixelSize size = m_workspace.m_picture.GetPixelSize(m_workspace.m_dcCanvas);
    // Only the scaled size, sw and sh, is used from this geometry, so the positions passed are
    // plain zeros.
    const CanvasGeometry geometry = ComputeCanvasGeometry(size.cx, size.cy, m_nScale, 0, 0);
    const std::int16_t horz =
        DraggedPosition(m_dragHorz, to.x() - from.x(), geometry.sw, imaging::kPageWidth);
    const std::int16_t vert =
        DraggedPosition(m_dragVert, to.y() - from.y(), geometry.sh, imaging::kPageHeight);
    // As the thumbs move: tracking while the button is down, the position when it is let go.
    const int code = done ? kScrollThumbPosition : kScrollThumbTrack;
    // Each handler composes for itself when its position changes, so a diagonal move composes
    // twice, the first time with the old vertical position.
    OnHScroll(code, horz);
    OnVScroll(code, vert);
    if (done) {
        OnHScroll(kScrollEnd, m_controls.horz->value());
        OnVScroll(kScrollEnd, m_controls.vert->value());
    }
}

void CWizCropPage::OnCanvasWheel(const QPoint& at, int notches) {
    const imaging::PixelSize size = m_workspace.m_picture.GetPixelSize(m_workspace.m_dcCanvas);
    QSlider& scale = *m_controls.scale;
    // The anchor is the fraction of the picture under the pointer, taken once and reused for later
    // notches. Taking it again after each notch would let the rounding of the positions shift the
    // point. It is renewed when the pointer has moved or something else has changed the positions.
    if (at != m_wheel.at || m_nHorzPos != m_wheel.horz || m_nVertPos != m_wheel.vert) {
        const CanvasGeometry now =
            ComputeCanvasGeometry(size.cx, size.cy, m_nScale, m_nHorzPos, m_nVertPos);
        m_wheel = {at, PictureFractionAt(at.x(), now.x, now.sw),
                   PictureFractionAt(at.y(), now.y, now.sh), m_nHorzPos, m_nVertPos};
    }
    // Counts towards zero from either side, one trackbar step a turn: -2 runs as -2, then -1, and
    // stops at 0.
    for (; notches != 0; notches += notches > 0 ? -1 : 1) {
        const CanvasGeometry before =
            ComputeCanvasGeometry(size.cx, size.cy, m_nScale, m_nHorzPos, m_nVertPos);
        // The trackbar's own line step, as the wheel over it gives.
        scale.triggerAction(notches > 0 ? QAbstractSlider::SliderSingleStepSub
                                        : QAbstractSlider::SliderSingleStepAdd);
        // Relies on the trackbar step having already gone through the notifier to OnScaleScroll,
        // which updates m_nScale; only the scale differs from the geometry before.
        const CanvasGeometry after =
            ComputeCanvasGeometry(size.cx, size.cy, m_nScale, m_nHorzPos, m_nVertPos);
        // The picture kept its size, as when the trackbar is at its end, so the positions are left
        // as they are.
        if (after.sw == before.sw && after.sh == before.sh)
            continue;
        ScrollTo(true, kScrollThumbPosition,
                 AnchoredPosition(at.x(), m_wheel.alongX, after.sw, imaging::kPageWidth));
        ScrollTo(false, kScrollThumbPosition,
                 AnchoredPosition(at.y(), m_wheel.alongY, after.sh, imaging::kPageHeight));
    }
    // Records where this turn left the positions. Without this, the moves made above would look
    // like someone else's at the next event and the anchor would be dropped.
    m_wheel.horz = m_nHorzPos;
    m_wheel.vert = m_nVertPos;
}

void CWizCropPage::OnContinue() {
    // The mask may still be blacked into the shared canvas from the last compose, and it must not
    // go on to the next step with the picture.
    ComposeCanvas(false);
    EndDialog(StepNext);
}

void CWizCropPage::ComposeCanvas(bool showMask) {
    // The qualified name is needed because the member of the same name hides the free function
    // here. A null mask pointer means the picture is drawn without the mask.
    wizard::ComposeCanvas(m_workspace.m_dcCanvas, m_workspace.m_picture, m_nScale, m_nHorzPos,
                          m_nVertPos, showMask ? &m_dcMaskView : nullptr);
    if (m_onComposed)
        m_onComposed();
    DescribePictures();
    RepaintCanvasArea();
}

void CWizCropPage::DescribePictures() {
    // Before BindControls has filled the controls there is nothing to describe, and the check box
    // read by IsMaskShown below would be null as well.
    if (m_controls.canvas == nullptr)
        return;
    const std::string& path = m_workspace.m_strPicturePath;
    const QString file = QFileInfo(platform::ui::QtPath(path)).fileName();
    QString canvas = m_workspace.m_picture.IsEmpty()
                         ? QStringLiteral("No picture: a white page")
                         : QStringLiteral(
                               "%1 at scale %2 %, horizontal position %3, vertical "
                               "position %4")
                               .arg(file)
                               .arg(m_nScale)
                               .arg(m_nHorzPos)
                               .arg(m_nVertPos);
    if (IsMaskShown())
        canvas += QStringLiteral(", black where the visibility mask hides it");
    m_controls.canvas->Describe(canvas);
    m_controls.layout->Describe(
        m_dcLayout.IsEmpty() ? QStringLiteral("No layout image")
                             : QStringLiteral("Layout of page %1")
                                   .arg(QString::fromStdString(CurrentPageNumber(m_workspace))));
}

bool CWizCropPage::IsMaskShown() const {
    return m_controls.showMask->isChecked();
}

void CWizCropPage::RepaintCanvasArea() {
    dialogs::ui::TemplateDialog* window = Window();
    // Without a window the canvas has still been composed; only the drawing on screen is skipped.
    if (window == nullptr)
        return;
    const int right = window->width();
    // repaint draws at once, where update would queue the work, so the picture keeps pace with a
    // drag.
    window->repaint(
        QRect(right - kCanvasAreaFromRight, 0, kCanvasAreaFromRight, kCanvasAreaHeight));
}

}  // namespace wizard::ui
