#include "gui/wizard/CWizPicturePage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>
#include <optional>

#include "gui/framework/QtChoosers.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "imaging/BmpReader.h"
#include "imaging/ImageError.h"
#include "imaging/PageSize.h"
#include "imaging/Resample.h"
#include "platform/PathResolve.h"
#include "skin/SkinLimits.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageFiles.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {
namespace {

constexpr int kBack = 1003;
constexpr int kContinue = 1005;
constexpr int kBrowse = 1006;
constexpr int kCounter = 1027;

constexpr int kChooserDelayMs = 100;
// The half-size layout image and the picture, in client pixels.
constexpr QRect kLayoutArea(30, 170, 120, 147);
constexpr int kPictureFromRight = 250;
constexpr int kPictureWidth = 240;
constexpr double kPictureBottom = 317.0;
// What a change of picture repaints: the right-hand side of the window.
constexpr int kReloadFromRight = 255;
constexpr int kReloadBottom = 350;

// A file name fit for a note on the page: control characters would garble the line.
QString PrintableFileName(const std::string& path) {
    QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return name;
}

// The first local file of a drag, or nothing.
std::optional<QString> DraggedLocalFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

class PictureWindow final : public dialogs::ui::TemplateDialog {
  public:
    PictureWindow(CWizPicturePage& page, skin::SkinWorkspace& workspace,
                  const WizardServices& services)
        : TemplateDialog(dialogs::kPicturePage, services.owner),
          m_page(page),
          m_workspace(workspace),
          m_pChoosers(services.choosers) {
        setAcceptDrops(true);
        connect(ControlAs<QPushButton>(kBrowse), &QPushButton::clicked, this,
                &PictureWindow::ChoosePicture);
        connect(ControlAs<QPushButton>(kContinue), &QPushButton::clicked, this,
                [this] { EndDialog(wizard::StepNext); });
        connect(ControlAs<QPushButton>(kBack), &QPushButton::clicked, this,
                [this] { EndDialog(wizard::StepBack); });
    }

  protected:
    bool OnInitDialog() override {
        BringToForeground();
        ControlAs<QLabel>(kCounter)->setText(QString::fromStdString(
            CWizPicturePage::CounterText(m_workspace.m_nPageIndex, m_workspace.m_nPageCount)));
        m_page.LoadLayoutImage();
        RenderView();
        // Opens the chooser once the page is on the screen.
        QTimer::singleShot(kChooserDelayMs, this, &PictureWindow::OnTimer);
        return true;
    }
    void OnCancel() override { EndDialog(wizard::StepQuit); }

    void paintEvent(QPaintEvent* event) override {
        TemplateDialog::paintEvent(event);
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_view);
        if (!m_strNote.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(PictureArea().adjusted(10, 0, -10, 0),
                             Qt::AlignCenter | Qt::TextWordWrap, m_strNote);
        }
    }

    void dragEnterEvent(QDragEnterEvent* event) override {
        if (DraggedLocalFile(event->mimeData()))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (DraggedLocalFile(event->mimeData()))
            event->acceptProposedAction();
    }
    // A dropped file is taken as if it had been chosen in the chooser.
    void dropEvent(QDropEvent* event) override {
        const std::optional<QString> file = DraggedLocalFile(event->mimeData());
        if (!file)
            return;
        event->acceptProposedAction();
        m_workspace.m_strPicturePath = QFile::encodeName(*file).toStdString();
        ReloadPicture();
    }

  private:
    QRect PictureArea() const {
        return QRect(width() - kPictureFromRight, 10, kPictureWidth,
                     static_cast<int>(kPictureBottom) - 10);
    }

    void OnTimer() {
        if (m_workspace.m_strPicturePath.empty())
            ChoosePicture();
    }

    void ChoosePicture() {
        platform::ui::QtChoosers ownChoosers(this, m_workspace.m_strPicturePath);
        platform::Choosers& choosers = m_pChoosers != nullptr ? *m_pChoosers : ownChoosers;
        if (auto chosen = choosers.ChooseOpenFile(CWizPicturePage::kPictureFilter))
            m_workspace.m_strPicturePath = *chosen;
        ReloadPicture();
    }

    void ReloadPicture() {
        // Decoding a large photograph takes a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_workspace.m_picture.LoadFromFile(m_workspace.m_strPicturePath);
        RenderView();
        QGuiApplication::restoreOverrideCursor();
        repaint(width() - kReloadFromRight, 0, kReloadFromRight, kReloadBottom);
    }

    // Draws both images once per change into a window-sized surface, so a paint only copies it.
    void RenderView() {
        const QColor window = palette().color(QPalette::Window);
        platform::Surface view(width(), height(),
                               platform::Rgb(static_cast<unsigned>(window.red()),
                                             static_cast<unsigned>(window.green()),
                                             static_cast<unsigned>(window.blue())));
        imaging::StretchBlt(view, kLayoutArea.x(), kLayoutArea.y(), kLayoutArea.width(),
                            kLayoutArea.height(), m_page.Layout(), 0, 0, imaging::kPageWidth,
                            imaging::kPageHeight);
        const imaging::CLoadedPicture& picture = m_workspace.m_picture;
        const imaging::PixelSize size = picture.GetPixelSize(view);
        if (size.cx != 0) {
            const double scale = kPictureWidth / static_cast<double>(size.cx);
            const auto y = static_cast<std::int32_t>(kPictureBottom - size.cy * scale);
            picture.DrawScaled(view, width() - kPictureFromRight, y, scale);
        }
        m_view = platform::ui::SurfaceToImage(view);
        m_strNote.clear();
        if (picture.IsEmpty() && !m_workspace.m_strPicturePath.empty()) {
            m_strNote = PrintableFileName(m_workspace.m_strPicturePath) + QLatin1Char(' ') +
                        QString::fromUtf8(imaging::ImageErrorName(picture.LastError())) +
                        QLatin1Char('.');
        }
    }

    CWizPicturePage& m_page;
    skin::SkinWorkspace& m_workspace;
    platform::Choosers* m_pChoosers;
    QImage m_view;
    QString m_strNote;  // why the chosen file shows no picture; empty when it shows
};

}  // namespace

std::string CWizPicturePage::CounterText(int pageIndex, int pageCount) {
    return "Template layout " + std::to_string(pageIndex + 1) + " of " + std::to_string(pageCount);
}

CWizPicturePage::CWizPicturePage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : m_workspace(workspace), m_services(services) {}

std::int16_t CWizPicturePage::DoModal() {
    PictureWindow window(*this, m_workspace, m_services);
    return static_cast<std::int16_t>(window.DoModal());
}

void CWizPicturePage::LoadLayoutImage() {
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
