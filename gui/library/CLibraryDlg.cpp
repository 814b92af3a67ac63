#include "gui/library/CLibraryDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "device/DeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/library/QtStatusSink.h"
#include "library/ArchiveCatalogue.h"
#include "library/DeviceSkins.h"
#include "library/RemoveSkin.h"
#include "library/TransferSkin.h"
#include "skin/ProgramFolders.h"
#include "skin/SkinWorkspace.h"

namespace library::ui {
namespace {

namespace ids = dialogs::ids::library;

constexpr char kNotUpdated[] = "Not Updated";

// The preview area in client pixels: a black frame around a 240 × 294 picture with a two-pixel
// strip of window between them.
constexpr QRect kPreviewFrame(12, 12, 246, 300);
constexpr QPoint kPreviewOrigin(15, 15);

std::string ExecutableFolder() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

}  // namespace

CLibraryDlg::CLibraryDlg(skin::SkinWorkspace& workspace, Services services)
    : TemplateDialog(dialogs::kLibraryDialog, nullptr),
      m_workspace(workspace),
      m_services(std::move(services)),
      m_hIcon(dialogs::ui::DialogBuilder::LoadAppIcon()) {
    // A window of its own with no owner: its own task-bar button.
    setParent(nullptr, windowFlags());
    if (m_services.prompter == nullptr) {
        m_pOwnPrompter = std::make_unique<platform::ui::QtPrompter>(this);
        m_services.prompter = m_pOwnPrompter.get();
    }
    m_pStatus = std::make_unique<QtStatusSink>(*this, *ControlAs<QLabel>(ids::kStatusPanel),
                                               *ControlAs<QProgressBar>(ids::kProgressBar));
    ConnectHandlers();
}

CLibraryDlg::~CLibraryDlg() {
    // The lists go with the window.
    if (m_workspace.m_pAvailableList == List(ids::kAvailableList))
        m_workspace.m_pAvailableList = nullptr;
    if (m_workspace.m_pDeviceList == List(ids::kDeviceList))
        m_workspace.m_pDeviceList = nullptr;
}

void CLibraryDlg::ConnectHandlers() {
    connect(ControlAs<QListWidget>(ids::kAvailableList), &QListWidget::itemSelectionChanged, this,
            &CLibraryDlg::OnSelChangeAvailable);
    connect(ControlAs<QPushButton>(ids::kUpdateArchive), &QPushButton::clicked, this,
            &CLibraryDlg::OnUpdateArchive);
    connect(ControlAs<QPushButton>(ids::kDelete), &QPushButton::clicked, this,
            &CLibraryDlg::OnDeleteSkin);
    connect(ControlAs<QPushButton>(ids::kUpdateDevice), &QPushButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QRadioButton>(ids::kCard), &QRadioButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QRadioButton>(ids::kNand), &QRadioButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QPushButton>(ids::kTransfer), &QPushButton::clicked, this,
            &CLibraryDlg::OnTransfer);
    connect(ControlAs<QPushButton>(ids::kRemove), &QPushButton::clicked, this,
            &CLibraryDlg::OnRemoveSkin);
    connect(ControlAs<QPushButton>(ids::kCreateSkin), &QPushButton::clicked, this,
            &CLibraryDlg::RunSkinWizard);
}

bool CLibraryDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    m_workspace.m_pAvailableList = List(ids::kAvailableList);
    m_workspace.m_pDeviceList = List(ids::kDeviceList);
    if (m_services.appDir.empty()) {
        const skin::ProgramFolders folders = skin::ProgramFoldersFor(ExecutableFolder());
        m_workspace.m_strAppDir = folders.appDir;
        m_workspace.m_strSharedDir = folders.sharedDir;
    } else {
        m_workspace.m_strAppDir = m_services.appDir;
    }
    m_workspace.m_hPreviewDC = platform::Surface();
    if (m_services.link == nullptr) {
        // Made, not contacted: the handheld is reached only when the user asks for it.
        m_pOwnLink = device::CreateDeviceLink(m_workspace.m_strAppDir);
        m_services.link = m_pOwnLink.get();
    }
    ListArchiveSkins(m_workspace, *m_workspace.m_pAvailableList);
    m_workspace.m_pAvailableList->SetCurSel(0);
    ShowPreviewAndDescription();
    ControlAs<QRadioButton>(ids::kCard)->setChecked(false);
    ControlAs<QRadioButton>(ids::kNand)->setChecked(true);
    m_workspace.m_pDeviceList->AddString(kNotUpdated);
    return true;
}

bool CLibraryDlg::IsNandSelected() const {
    return ControlAs<QRadioButton>(ids::kNand)->isChecked();
}

void CLibraryDlg::paintEvent(QPaintEvent* event) {
    TemplateDialog::paintEvent(event);
    QPainter painter(this);
    const QRect& frame = kPreviewFrame;
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, Qt::black);
    painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1, Qt::black);
    painter.fillRect(frame.left(), frame.top(), 1, frame.height(), Qt::black);
    painter.fillRect(frame.right(), frame.top(), 1, frame.height(), Qt::black);
    // Unscaled; where the preview is smaller or missing the window shows through.
    platform::ui::PaintSurface(painter, kPreviewOrigin.x(), kPreviewOrigin.y(),
                               m_workspace.m_hPreviewDC, 0, 0, imaging::kPageWidth,
                               imaging::kPageHeight);
}

void CLibraryDlg::ShowPreviewAndDescription() {
    std::string description;
    ShowArchivePreview(m_workspace, *m_workspace.m_pAvailableList, description);
    ControlAs<QLabel>(ids::kDescription)->setText(QString::fromStdString(description));
}

void CLibraryDlg::OnSelChangeAvailable() {
    ShowPreviewAndDescription();
    repaint();
}

void CLibraryDlg::OnUpdateArchive() {
    ListArchiveSkins(m_workspace, *m_workspace.m_pAvailableList);
}

void CLibraryDlg::OnDeleteSkin() {
    if (library::OnDeleteSkin(m_workspace, *m_workspace.m_pAvailableList, *m_services.prompter))
        OnSelChangeAvailable();
}

void CLibraryDlg::OnUpdateDevice() {
    library::OnUpdateDevice(*m_services.link, IsNandSelected(), *m_workspace.m_pDeviceList,
                            *m_pStatus, *m_services.prompter);
}

void CLibraryDlg::OnTransfer() {
    library::OnTransfer(m_workspace.m_strAppDir, *m_services.link, IsNandSelected(),
                        *m_workspace.m_pAvailableList, *m_workspace.m_pDeviceList, *m_pStatus,
                        *m_services.prompter);
}

void CLibraryDlg::OnRemoveSkin() {
    library::OnRemoveSkin(*m_services.link, IsNandSelected(), *m_workspace.m_pDeviceList,
                          *m_pStatus, *m_services.prompter);
}

void CLibraryDlg::RunSkinWizard() {
    if (m_services.runWizard)
        m_services.runWizard(*this, *m_workspace.m_pAvailableList);
}

}  // namespace library::ui
