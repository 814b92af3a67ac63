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
#include "gui/framework/QtListModel.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/library/QtStatusSink.h"
#include "gui/wizard/SkinWizardPages.h"
#include "library/ArchiveCatalogue.h"
#include "library/DeviceSkins.h"
#include "library/RemoveSkin.h"
#include "library/TransferSkin.h"
#include "skin/ProgramFolders.h"
#include "skin/SkinWorkspace.h"

namespace library::ui {
namespace {

constexpr int kAvailableList = 1000;
constexpr int kDeviceList = 1001;
constexpr int kDescription = 1003;
constexpr int kRemove = 1004;
constexpr int kDelete = 1005;
constexpr int kTransfer = 1006;
constexpr int kUpdateArchive = 1007;
constexpr int kUpdateDevice = 1008;
constexpr int kCard = 1009;
constexpr int kNand = 1010;
constexpr int kStatusPanel = 1011;
constexpr int kProgressBar = 1012;
constexpr int kCreateSkin = 1013;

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
    m_pStatus = std::make_unique<QtStatusSink>(*this, *ControlAs<QLabel>(kStatusPanel),
                                               *ControlAs<QProgressBar>(kProgressBar));
    ConnectHandlers();
}

CLibraryDlg::~CLibraryDlg() {
    // The lists go with the window.
    if (m_workspace.m_pAvailableList == List(kAvailableList))
        m_workspace.m_pAvailableList = nullptr;
    if (m_workspace.m_pDeviceList == List(kDeviceList))
        m_workspace.m_pDeviceList = nullptr;
}

void CLibraryDlg::ConnectHandlers() {
    connect(ControlAs<QListWidget>(kAvailableList), &QListWidget::itemSelectionChanged, this,
            &CLibraryDlg::OnSelChangeAvailable);
    connect(ControlAs<QPushButton>(kUpdateArchive), &QPushButton::clicked, this,
            &CLibraryDlg::OnUpdateArchive);
    connect(ControlAs<QPushButton>(kDelete), &QPushButton::clicked, this,
            &CLibraryDlg::OnDeleteSkin);
    connect(ControlAs<QPushButton>(kUpdateDevice), &QPushButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QRadioButton>(kCard), &QRadioButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QRadioButton>(kNand), &QRadioButton::clicked, this,
            &CLibraryDlg::OnUpdateDevice);
    connect(ControlAs<QPushButton>(kTransfer), &QPushButton::clicked, this,
            &CLibraryDlg::OnTransfer);
    connect(ControlAs<QPushButton>(kRemove), &QPushButton::clicked, this,
            &CLibraryDlg::OnRemoveSkin);
    connect(ControlAs<QPushButton>(kCreateSkin), &QPushButton::clicked, this,
            &CLibraryDlg::RunSkinWizard);
}

bool CLibraryDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    m_workspace.m_pAvailableList = List(kAvailableList);
    m_workspace.m_pDeviceList = List(kDeviceList);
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
    ControlAs<QRadioButton>(kCard)->setChecked(false);
    ControlAs<QRadioButton>(kNand)->setChecked(true);
    m_workspace.m_pDeviceList->AddString(kNotUpdated);
    return true;
}

bool CLibraryDlg::IsNandSelected() const {
    return ControlAs<QRadioButton>(kNand)->isChecked();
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
    ControlAs<QLabel>(kDescription)->setText(QString::fromStdString(description));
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
    if (m_services.runWizard) {
        m_services.runWizard();
        return;
    }
    wizard::ui::WizardServices services = m_services.wizard;
    if (services.owner == nullptr)
        services.owner = this;
    wizard::ui::RunSkinWizard(m_workspace, *m_workspace.m_pAvailableList, services);
}

}  // namespace library::ui
