/*
 * Shows the current template page's layout beside the user's picture, which comes from the button,
 * a drop or a chooser that opens by itself. A new path goes into the workspace, ReloadPicture
 * decodes it, RenderView draws layout and picture into one window-sized image and notes a failure,
 * and OnPaint copies that image to the screen. The layout has to be loaded before RenderView,
 * which also needs the open window for its size and background. Path and picture live in the
 * workspace, so they outlast the window.
 */
#include "gui/wizard/CWizPicturePage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "dialogs/ControlIds.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/QtPaths.h"
#include "gui/framework/RememberedPlaces.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/ImageError.h"
#include "imaging/PageSize.h"
#include "imaging/Resample.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/Choosers.h"
#include "platform/PathResolve.h"
#include "skin/SkinLimits.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageFiles.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::picture;

constexpr int kChooserDelayMs = 100;
// The half-size layout image and the picture, in client pixels.
constexpr QRect kLayoutArea(30, 170, 120, 147);
constexpr int kPictureFromRight = 250;
constexpr int kPictureWidth = 240;
// The picture stands on this line and grows upwards from it. The layout area ends at the same
// height, 170 + 147 = 317, so both images share a bottom edge.
constexpr double kPictureBottom = 317.0;
// What a change of picture repaints: the right-hand side of the window.
constexpr int kReloadFromRight = 255;
// The repainted part starts 5 pixels left of the picture (255 against 250 from the right) and ends
// below its bottom line at 317.
constexpr int kReloadBottom = 350;

// Measured from the right edge, as the picture is: a client width of 640 gives a box at x 390, y
// 10, 240 wide and 307 high.
QRect PictureArea(int right) {
    return QRect(right - kPictureFromRight, 10, kPictureWidth,
                 static_cast<int>(kPictureBottom) - 10);
}

// A file name fit for a note on the page: control characters would garble the line.
QString PrintableFileName(const std::string& path) {
    QString name = QFileInfo(platform::ui::QtPath(path)).fileName();
    for (QChar& c : name) {
        // The replacement is one for one, so a name with a line break between "a" and "b.png"
        // reads "a?b.png".
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return name;
}

}  // namespace

// The index counts from 0 and the text from 1: index 0 of 5 pages reads "Template layout 1 of 5".
std::string CWizPicturePage::CounterText(int pageIndex, int pageCount) {
    return "Template layout " + std::to_string(pageIndex + 1) + " of " + std::to_string(pageCount);
}

CWizPicturePage::CWizPicturePage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kPicturePage, services), m_workspace(workspace) {}

void CWizPicturePage::BindControls(dialogs::ui::TemplateDialog& window) {
    // Filled anew for each window, because the pointers of an earlier showing belong to a window
    // that is gone. The values follow the member order of PictureControls.
    m_controls = {
        window.ControlAs<QLabel>(ids::kCounter),
        new dialogs::ui::PaintedPicture(*window.Client(), kLayoutArea,
                                        QStringLiteral("Template layout at half size")),
        new dialogs::ui::PaintedPicture(*window.Client(), PictureArea(window.Client()->width()),
                                        QStringLiteral("Your picture"))};
    QObject::connect(window.ControlAs<QPushButton>(ids::kBrowse), &QPushButton::clicked, &window,
                     [this] { ChoosePicture(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] {
                         // The crop page draws from every level: what is still decoding.
                         if (m_workspace.m_picture.IsLoading()) {
                             // The wait cursor's scope closes before the dialog ends. The result
                             // is dropped on purpose, so the step goes on even if the remaining
                             // levels fail.
                             WaitCursor wait;
                             (void)m_workspace.m_picture.FinishLoading();
                         }
                         EndDialog(StepNext);
                     });
    QObject::connect(window.ControlAs<QPushButton>(ids::kBack), &QPushButton::clicked, &window,
                     [this] { EndDialog(StepBack); });
}

void CWizPicturePage::OnInitDialog() {
    m_controls.counter->setText(
        QString::fromStdString(CounterText(m_workspace.m_nPageIndex, m_workspace.m_nPageCount)));
    // Has to come before RenderView, which draws the layout into the view.
    LoadLayoutImage();
    // The wizard frees the picture when a run ends; the next run offers the same one again.
    if (m_workspace.m_picture.IsEmpty() && !m_workspace.m_strPicturePath.empty()) {
        WaitCursor wait;
        (void)m_workspace.m_picture.LoadFromFile(m_workspace.m_strPicturePath);
    }
    // Needed without a picture too, since the view also carries the background and the layout.
    RenderView();
    // Opens the chooser once the page is on the screen.
    QTimer::singleShot(kChooserDelayMs, Window(), [this] { OnTimer(); });
}

void CWizPicturePage::OnPaint(QPainter& painter, int right) {
    painter.drawImage(QPoint(0, 0), m_view);
    // The note is drawn at paint time and is not part of m_view. The inset of 10 on either side
    // leaves 220 of the 240 pixels for the wrapped text.
    if (!m_note.isEmpty()) {
        painter.setPen(Window()->palette().color(QPalette::WindowText));
        painter.drawText(PictureArea(right).adjusted(10, 0, -10, 0),
                         Qt::AlignCenter | Qt::TextWordWrap, m_note);
    }
}

void CWizPicturePage::OnDropFile(const QString& file) {
    // The path is replaced before decoding, so a file that cannot be decoded still becomes the
    // chosen one and is named in the note. Unlike the chooser, a drop leaves the remembered folder
    // alone.
    m_workspace.m_strPicturePath = platform::ui::CorePath(file);
    ReloadPicture();
}

// The path is tested when the timer fires, not when it is set, so a picture dropped in the
// meantime keeps the chooser shut. The window is the timer's context, so closing it first cancels
// the call.
void CWizPicturePage::OnTimer() {
    if (m_workspace.m_strPicturePath.empty())
        ChoosePicture();
}

void CWizPicturePage::ChoosePicture() {
    // Before a picture of this skin is chosen, the chooser starts where the last one was found.
    std::string startAt = m_workspace.m_strPicturePath;
    if (startAt.empty()) {
        // The slash added below keeps the folder's last part from reading as a file name. With
        // nothing remembered the start stays empty.
        const QString folder =
            platform::ui::Remembered(platform::ui::RememberedPlace::PictureFolder);
        if (!folder.isEmpty())
            startAt = platform::ui::CorePath(folder) + "/";
    }
    if (auto chosen = Choosers(startAt).ChooseOpenFile(kPictureFilter)) {
        m_workspace.m_strPicturePath = *chosen;
        platform::ui::RememberFolderOf(platform::ui::RememberedPlace::PictureFolder,
                                       platform::ui::QtPath(*chosen));
    }
    // Reached after a cancelled chooser too; the path is then unchanged and is loaded again.
    ReloadPicture();
}

void CWizPicturePage::ReloadPicture() {
    {
        // Decoding a large photograph takes a moment; its larger levels go on behind the preview.
        WaitCursor wait;
        // The result is not read here: RenderView asks the picture itself whether it is empty and
        // for its last error.
        m_workspace.m_picture.LoadFromFile(m_workspace.m_strPicturePath);
        // Has to precede the repaint, because OnPaint only copies m_view and m_note.
        RenderView();
    }
    const int right = Window()->Client()->width();
    // repaint draws at once instead of waiting for the event loop. A new picture leaves the layout
    // on the left unchanged, so only the right side is redrawn.
    Window()->Client()->repaint(right - kReloadFromRight, 0, kReloadFromRight, kReloadBottom);
}

void CWizPicturePage::RenderView() {
    dialogs::ui::TemplateDialog& window = *Window();
    const QColor background = window.palette().color(QPalette::Window);
    // The view starts in the window's own background colour, so the places neither image covers
    // blend into the window.
    platform::Surface view(window.Client()->width(), window.Client()->height(),
                           platform::Rgb(static_cast<unsigned>(background.red()),
                                         static_cast<unsigned>(background.green()),
                                         static_cast<unsigned>(background.blue())));
    imaging::StretchBlt(view, kLayoutArea.x(), kLayoutArea.y(), kLayoutArea.width(),
                        kLayoutArea.height(), m_dcLayout, 0, 0, imaging::kPageWidth,
                        imaging::kPageHeight);
    const imaging::CLoadedPicture& picture = m_workspace.m_picture;
    const imaging::PixelSize size = picture.GetPixelSize(view);
    // A width of 0 means there is nothing to draw, and the test also keeps the division below from
    // dividing by zero.
    if (size.cx != 0) {
        // The width is fitted to 240 and the height follows. A 1200 x 800 picture gets scale 0.2,
        // height 160 and y 157; a 600 x 1200 one gets 0.4, height 480 and y -163, so its top falls
        // above the view.
        const double scale = kPictureWidth / static_cast<double>(size.cx);
        const auto y = static_cast<std::int32_t>(kPictureBottom - size.cy * scale);
        picture.DrawScaled(view, window.Client()->width() - kPictureFromRight, y, scale);
    }
    m_view = platform::ui::SurfaceToImage(view);
    // Cleared first, so the note of an earlier failure goes away once a picture loads.
    m_note.clear();
    if (picture.IsEmpty() && !m_workspace.m_strPicturePath.empty()) {
        m_note = PrintableFileName(m_workspace.m_strPicturePath) + QLatin1Char(' ') +
                 QString::fromUtf8(imaging::ImageErrorName(picture.LastError())) + QLatin1Char('.');
    }
    // Has to follow the note, which it reuses as the description of a picture that failed to load.
    DescribePictures();
}

void CWizPicturePage::DescribePictures() {
    const int index = m_workspace.m_nPageIndex;
    // The page number is looked up only for a loaded layout, and LoadLayoutImage loads one only
    // when the index is within range.
    m_controls.layout->Describe(
        m_dcLayout.IsEmpty()
            ? QStringLiteral("No layout image")
            : QStringLiteral("Layout of page %1")
                  .arg(QString::fromStdString(
                      m_workspace.m_aPageNumbers[static_cast<std::size_t>(index)])));
    const imaging::CLoadedPicture& picture = m_workspace.m_picture;
    if (m_workspace.m_strPicturePath.empty()) {
        m_controls.picture->Describe(QStringLiteral("No picture chosen"));
    } else if (picture.IsEmpty()) {
        m_controls.picture->Describe(m_note);
    } else {
        const imaging::PixelSize size = picture.GetPixelSize(m_workspace.m_dcCanvas);
        m_controls.picture->Describe(QStringLiteral("%1, %2 × %3 pixels")
                                         .arg(PrintableFileName(m_workspace.m_strPicturePath))
                                         .arg(size.cx)
                                         .arg(size.cy));
    }
}

void CWizPicturePage::LoadLayoutImage() {
    // Emptied first, so an early return or a failed read does not leave the previous page's layout
    // showing.
    m_dcLayout = platform::Surface();
    const int index = m_workspace.m_nPageIndex;
    // Past the recorded page numbers (a template without masks) there is no layout to show.
    if (index < 0 || index >= m_workspace.m_nPageCount || index >= skin::kMaxPages)
        return;
    const std::string path = wizard::TemplatePagePath(
        m_workspace, "template", m_workspace.m_aPageNumbers[static_cast<std::size_t>(index)]);
    imaging::DecodeResult loaded = imaging::ReadBmpFile(platform::ResolvePath(path));
    if (loaded.ok())
        m_dcLayout = std::move(loaded.image.pixels);
}

}  // namespace wizard::ui
