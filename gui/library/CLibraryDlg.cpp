/*
 * Runs the library window, which lists the skins in the archive beside those on the handheld and
 * lets the user preview, rename, delete, import, export, transfer and fetch them. The handlers
 * take the selection from the workspace's two list models, hand the work to the library functions,
 * and report through a prompter and a status panel. OnInitDialog must come before the handlers,
 * since it sets those list pointers, the archive folder and the device link. Operations on the
 * handheld first call ReachStorageCard, which may replace the link, then SayWhere, then the
 * library function. Callbacks in Services, where given, stand in for the window's own dialogs.
 */
#include "gui/library/CLibraryDlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "device/DeviceLink.h"
#include "device/FolderDeviceLink.h"
#include "device/StorageCards.h"
#include "device/Utf16.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/QtPaths.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/RememberedPlaces.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/library/QtStatusSink.h"
#include "gui/library/SkinPagesWindow.h"
#include "library/ArchiveCatalogue.h"
#include "library/CheckSkin.h"
#include "library/ContrastWarnings.h"
#include "library/DeviceSkins.h"
#include "library/FetchDeviceSkin.h"
#include "library/ImportSkinZip.h"
#include "library/RecoverChanges.h"
#include "library/RemoveSkin.h"
#include "library/RenameArchiveSkin.h"
#include "library/SkinZip.h"
#include "library/TransferSkin.h"
#include "platform/FileOps.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/ProgramFolders.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinWorkspace.h"

namespace library::ui {
namespace {

namespace ids = dialogs::ids::library;

// The device list holds this single entry from the start until the handheld or card is first
// listed.
constexpr char kNotUpdated[] = "Not Updated";
constexpr char kNoCardEntry[] = "No CF card found";
constexpr char kNoCardText[] =
    "No CF card found. Put the card in a card reader, then click \"CF\" again.";
constexpr char kSkinZipFilter[] = "Skin zips (*.zip)";
constexpr int kNoteMilliseconds = 5000;

// The one .zip file a drag carries, or nothing.
std::optional<std::string> DraggedZip(const QMimeData* data) {
    // Several files dragged together give nothing, rather than the first of them.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().front();
    // A link dragged from a web page is a URL too, but it has no path on this machine to import
    // from.
    if (!url.isLocalFile())
        return std::nullopt;
    return SkinZipToImport(url.toLocalFile());
}

// The preview area in client pixels: a black frame around a 240 × 294 picture with a two-pixel
// strip of window between them.
constexpr QRect kPreviewFrame(12, 12, 246, 300);
// One pixel of frame and two of strip put the picture at 12 + 1 + 2 = 15 on both axes. The frame's
// size follows the same sum: 240 + 2 × 3 = 246 across and 294 + 2 × 3 = 300 down.
constexpr QPoint kPreviewOrigin(15, 15);

// Gives nothing when the user cancels. The box starts with the present name, and the typed text
// comes back unchecked, so the caller has to test it against the name rules.
std::optional<std::string> AskNewName(QWidget& owner, const std::string& skin) {
    bool ok = false;
    const QString typed = QInputDialog::getText(
        &owner, QStringLiteral("Rename Skin"),
        QStringLiteral("New name for the skin \"%1\":").arg(QString::fromStdString(skin)),
        QLineEdit::Normal, QString::fromStdString(skin), &ok);
    // The flag, not the text, tells a cancel apart: an emptied box confirmed with OK comes back as
    // an empty name.
    if (!ok)
        return std::nullopt;
    return typed.toStdString();
}

// Works as AskNewName does, worded for an import. ImportAskingForNames uses it when Services has
// no askNewName.
std::optional<std::string> AskImportName(QWidget& owner, const std::string& skin) {
    bool ok = false;
    const QString typed = QInputDialog::getText(
        &owner, QStringLiteral("Import Skin"),
        QStringLiteral("Import the skin \"%1\" under the name:").arg(QString::fromStdString(skin)),
        QLineEdit::Normal, QString::fromStdString(skin), &ok);
    if (!ok)
        return std::nullopt;
    return typed.toStdString();
}

// Bits a pixel of a bitmap file by its header, 0 when it reads as none.
int BitmapDepth(const std::string& path) {
    // Thirty bytes reach just past the bit count in the longer header, which lies at offsets 28
    // and 29. A shorter file counts as no bitmap, so the indexing below stays within the bytes
    // read.
    const auto bytes = platform::ReadFileStart(path, 30);
    if (!bytes || bytes->size() < 30 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M')
        return 0;
    // The bit count follows the width and height, 16-bit ones in the 12-byte core header.
    const bool core = (*bytes)[14] == 12 && (*bytes)[15] == 0;
    // The file header takes 14 bytes. The core header then has 4 bytes of size, two 2-byte
    // dimensions and 2 bytes of planes, so the bit count is at 14 + 10 = 24. The longer header has
    // 4-byte dimensions, which puts it at 14 + 14 = 28.
    const std::size_t at = core ? 24 : 28;
    // The count is stored low byte first: the bytes 24 and 0 give 24 bits, whatever the byte order
    // of the machine.
    return (*bytes)[at] | ((*bytes)[at + 1] << 8);
}

// What the preview shows, for a screen reader: the skin, the page and its depth.
QString PreviewDescription(const std::string& appDir, const std::string& skin) {
    if (skin.empty())
        return QStringLiteral("No skin selected");
    const std::string path = ArchivePreviewPath(appDir, skin);
    // A skin without a preview file gets depth 0 here, as an unreadable bitmap does. The return
    // for depth 0 below therefore also keeps an empty path away from the substr that cuts out the
    // page number.
    const int depth = path.empty() ? 0 : BitmapDepth(path);
    const QString name = QString::fromStdString(skin);
    if (depth == 0)
        return QStringLiteral("No preview of %1").arg(name);
    // The page number: the two characters before ".bmp".
    const QString page = QString::fromStdString(path.substr(path.size() - 6, 2));
    return QStringLiteral("Preview of %1, page %2, %3 bits").arg(name, page).arg(depth);
}

}  // namespace

// Judges by the ending alone, so "Blue.ZIP" passes and the file is not opened. Whether it really
// holds a skin shows only during the import.
std::optional<std::string> SkinZipToImport(const QString& localFile) {
    if (!localFile.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return std::nullopt;
    return platform::ui::CorePath(localFile);
}

// Builds and wires the window but fills nothing: the lists, the folders and the device link wait
// for OnInitDialog, which DoModal calls. The base class puts the main window in place of a null
// owner, which is why the parent is taken off again in the body.
CLibraryDlg::CLibraryDlg(skin::SkinWorkspace& workspace, Services services)
    : TemplateDialog(dialogs::kLibraryDialog, nullptr),
      m_workspace(workspace),
      m_services(std::move(services)),
      m_hIcon(dialogs::ui::DialogBuilder::LoadAppIcon()) {
    // A window of its own with no owner: its own task-bar button.
    setParent(nullptr, windowFlags());
    // A prompter passed in is borrowed and must outlive the window; otherwise the window makes and
    // owns one. From here on the pointer is set, and the handlers use it without a check.
    if (m_services.prompter == nullptr) {
        m_ownPrompter = std::make_unique<platform::ui::QtPrompter>(this);
        m_services.prompter = m_ownPrompter.get();
    }
    // PaintClient draws the frame and the picture. This object takes the words that describe them,
    // renewed by ShowPreviewAndDescription.
    m_preview =
        new dialogs::ui::PaintedPicture(*Client(), kPreviewFrame, QStringLiteral("Skin preview"));
    m_status = std::make_unique<QtStatusSink>(*this, *ControlAs<QLabel>(ids::kStatusPanel),
                                              *ControlAs<QProgressBar>(ids::kProgressBar));
    ConnectHandlers();
}

// The workspace is only referenced and can live longer than the window, so pointers to the
// window's list models must not stay in it. Each is compared first, so that a pointer which by now
// names another list is left alone.
CLibraryDlg::~CLibraryDlg() {
    // The lists go with the window.
    if (m_workspace.m_pAvailableList == List(ids::kAvailableList))
        m_workspace.m_pAvailableList = nullptr;
    if (m_workspace.m_pDeviceList == List(ids::kDeviceList))
        m_workspace.m_pDeviceList = nullptr;
}

// Runs once, from the constructor, when the template's controls exist but the workspace's list
// pointers are not yet set.
void CLibraryDlg::ConnectHandlers() {
    connect(ControlAs<QListWidget>(ids::kAvailableList), &QListWidget::itemSelectionChanged, this,
            &CLibraryDlg::OnSelChangeAvailable);
    // Choosing the memory or the card lists that folder, as the button does.
    const std::pair<int, void (CLibraryDlg::*)()> buttons[] = {
        {ids::kUpdateArchive, &CLibraryDlg::OnUpdateArchive},
        {ids::kDelete, &CLibraryDlg::OnDeleteSkin},
        {ids::kUpdateDevice, &CLibraryDlg::OnUpdateDevice},
        {ids::kCard, &CLibraryDlg::OnUpdateDevice},
        {ids::kNand, &CLibraryDlg::OnUpdateDevice},
        {ids::kTransfer, &CLibraryDlg::OnTransfer},
        {ids::kRemove, &CLibraryDlg::OnRemoveSkin},
        {ids::kCreateSkin, &CLibraryDlg::RunSkinWizard},
    };
    // QAbstractButton covers the push buttons and the two radio buttons alike. The signal is
    // clicked and not toggled: setChecked in OnInitDialog then does not contact the handheld, and
    // switching from one radio button to the other lists the device once, not twice.
    for (const auto& [id, handler] : buttons)
        connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
    auto* available = ControlAs<QListWidget>(ids::kAvailableList);
    auto* device = ControlAs<QListWidget>(ids::kDeviceList);
    // Under this policy the list emits customContextMenuRequested instead of handling the menu
    // event itself. The menus are put together anew at each request.
    for (QListWidget* list : {available, device})
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(available, &QListWidget::customContextMenuRequested, this,
            [this, available](const QPoint& at) { ShowMenu(*available, at, ArchiveMenu()); });
    connect(device, &QListWidget::customContextMenuRequested, this,
            [this, device](const QPoint& at) { ShowMenu(*device, at, DeviceMenu()); });
    // A double-click, not Enter: Enter in the list is the window's OK.
    connect(available, &QListWidget::itemDoubleClicked, this, [this] { OnShowPages(); });
    available->installEventFilter(this);  // F2, Delete
    device->installEventFilter(this);     // Delete
    available->setAcceptDrops(true);
    available->viewport()->setAcceptDrops(true);
    // A list is a scroll area: key presses go to the list itself, drags and drops to its viewport.
    // The filter therefore has to sit on both, and eventFilter tells them apart by the watched
    // object.
    available->viewport()->installEventFilter(this);
}

// After the caption and the handler comes whether the command needs a selection, then, where
// given, whether it needs a link that can read files. An entry with an empty caption becomes a
// separator. Delete stays enabled without a selection, and Import needs none, as it brings in a
// new skin.
std::vector<CLibraryDlg::MenuCommand> CLibraryDlg::ArchiveMenu() const {
    return {{QStringLiteral("Pages…"), &CLibraryDlg::OnShowPages, true},
            {QStringLiteral("Rename…"), &CLibraryDlg::OnRenameSkin, true},
            {QStringLiteral("Transfer"), &CLibraryDlg::OnTransfer, true},
            {QStringLiteral("Delete"), &CLibraryDlg::OnDeleteSkin, false},
            {QString(), nullptr, false},
            {QStringLiteral("Export…"), &CLibraryDlg::OnExportSkin, true},
            {QStringLiteral("Import…"), &CLibraryDlg::OnImportSkin, false}};
}

// Copy to Archive carries the second flag as well: it reads the skin's files back from the
// handheld, which not every link can do.
std::vector<CLibraryDlg::MenuCommand> CLibraryDlg::DeviceMenu() const {
    return {{QStringLiteral("Remove"), &CLibraryDlg::OnRemoveSkin, false},
            {QStringLiteral("Copy to Archive"), &CLibraryDlg::OnCopyToArchive, true, true}};
}

void CLibraryDlg::ShowMenu(QListWidget& list, const QPoint& at,
                           const std::vector<MenuCommand>& commands) {
    // The commands act on the list's selection, so the skin under the pointer must become the
    // selected one before the menu opens. A click below the last entry leaves the selection as it
    // was.
    if (QListWidgetItem* item = list.itemAt(at))
        list.setCurrentItem(item);
    const bool selected = !list.selectedItems().isEmpty();
    // The link can still be null here, because OnInitDialog returns before making one when the
    // program folders have a problem.
    const bool reads = m_services.link != nullptr && m_services.link->CanReadFiles();
    QMenu menu(this);
    // A QMenu keeps its actions' tool tips hidden unless told otherwise, and the reason for a
    // greyed-out entry is given only there.
    menu.setToolTipsVisible(true);
    for (const MenuCommand& command : commands) {
        if (command.caption.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(command.caption, this, command.handler);
        action->setEnabled((selected || !command.needsSelection) &&
                           (reads || !command.needsReading));
        if (command.needsReading && !reads)
            action->setToolTip(QString::fromLatin1(library::kCableCannotReadText));
    }
    // The point arrives in the viewport's coordinates, so it is mapped from the viewport and not
    // from the list. exec returns only once the menu has closed, so the menu can live on the
    // stack.
    menu.exec(list.viewport()->mapToGlobal(at));
}

// Takes the keys of both lists and the zip drags over the archive list. Returning true ends the
// event here, so the list does not act on it as well; what is not handled goes on to the base
// class.
bool CLibraryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Control(ids::kAvailableList) &&
            (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
            if (key == Qt::Key_F2)
                OnRenameSkin();
            else
                OnDeleteSkin();
            return true;
        }
        if (watched == Control(ids::kDeviceList) && key == Qt::Key_Delete) {
            OnRemoveSkin();
            return true;
        }
    }
    if (watched != ControlAs<QListWidget>(ids::kAvailableList)->viewport())
        return TemplateDialog::eventFilter(watched, event);
    // Moves must be accepted as well as the entry, or the list's own handling decides about them
    // and can turn the drop away. Both event classes derive from QDropEvent, so one cast serves
    // for the two.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (DraggedZip(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The path is a copy of its own, so the import and the questions it may ask do not depend
        // on the drag's data.
        if (const auto zip = DraggedZip(drop->mimeData())) {
            drop->acceptProposedAction();
            ImportSkinZip(*zip);
            return true;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

// Works on the selected skin, also after a double-click, whose item is not passed on. A negative
// index means that nothing is selected.
void CLibraryDlg::OnShowPages() {
    platform::ListModel& list = *m_workspace.m_pAvailableList;
    const int selected = list.GetCurSel();
    if (selected < 0)
        return;
    auto* window = new SkinPagesWindow(skin::ArchiveFolder(m_workspace.m_strAppDir),
                                       list.GetText(selected), this);
    m_pagesWindow = window;
    window->show();
}

// Asks for a name, renames the skin in the archive folder, then lists the folder again. Cancelling
// and confirming the unchanged name both end without a message; a refused name shows the problem
// and leaves the list as it is.
void CLibraryDlg::OnRenameSkin() {
    platform::ListModel& list = *m_workspace.m_pAvailableList;
    const int selected = list.GetCurSel();
    if (selected < 0)
        return;
    const std::string old = list.GetText(selected);
    const std::optional<std::string> typed =
        m_services.askNewName ? m_services.askNewName(old) : AskNewName(*this, old);
    if (!typed || *typed == old)
        return;
    if (const auto problem = RenameArchiveSkin(m_workspace.m_strAppDir, old, *typed)) {
        m_services.prompter->Show({*problem, "Rename Skin", platform::MessageButtons::Ok,
                                   platform::MessageIcon::Exclamation});
        return;
    }
    // The list keeps the renamed skin selected.
    ListAndSelect(*typed);
}

// Lists the archive afresh and looks for the exact name, since a rename or an import can shift the
// indices. The selection handler is called at the end even if the name is not found, so the
// preview and the description match the list.
void CLibraryDlg::ListAndSelect(const std::string& skin) {
    platform::ListModel& list = *m_workspace.m_pAvailableList;
    ListArchiveSkins(m_workspace, list);
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetText(i) == skin)
            list.SetCurSel(i);
    OnSelChangeAvailable();
}

namespace {

// The folder of the last skin zip exported or imported, ending in '/', or empty.
std::string ShareFolder() {
    // Remembered gives an empty text when the folder no longer exists. That must not turn into
    // "/", which would open the dialogs at the root of the file system, hence the separate case
    // below.
    const QString folder = platform::ui::Remembered(platform::ui::RememberedPlace::ShareFolder);
    return folder.isEmpty() ? std::string() : platform::ui::CorePath(folder) + "/";
}

}  // namespace

// Saves the selected skin as a zip where the user chooses. With the remembered folder "/skins" and
// the skin "Blue" the dialog suggests "/skins/Blue.skin.zip"; with no remembered folder it
// suggests "Blue.skin.zip" alone.
void CLibraryDlg::OnExportSkin() {
    platform::ListModel& available = *m_workspace.m_pAvailableList;
    const int selection = available.GetCurSel();
    if (selection < 0)
        return;
    const std::string skin = available.GetText(selection);
    std::optional<std::string> zip;
    const std::string suggested = ShareFolder() + skin + ".skin.zip";
    // The first argument tells the callback what the path is for: true to save a zip, false to
    // open one, as in OnImportSkin. An empty result means cancelled, as an empty file name from
    // the dialog does.
    if (m_services.chooseZip) {
        zip = m_services.chooseZip(true, suggested);
    } else {
        const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export Skin"),
                                                            QString::fromStdString(suggested),
                                                            QString::fromLatin1(kSkinZipFilter));
        if (!chosen.isEmpty())
            zip = platform::ui::CorePath(chosen);
    }
    if (!zip)
        return;
    // Remembered before the export is tried, so the next dialog starts in this folder even if the
    // export is refused.
    platform::ui::RememberFolderOf(platform::ui::RememberedPlace::ShareFolder,
                                   platform::ui::QtPath(*zip));
    if (const auto refusal = library::ExportSkinZip(m_workspace.m_strAppDir, skin, *zip)) {
        m_services.prompter->Show(
            {"The skin cannot be exported.\n\n" + refusal->entry + ": " + refusal->reason, "",
             platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
        return;
    }
    ShowNote("Exported the skin \"" + skin + "\" to " + *zip + ".");
}

void CLibraryDlg::OnImportSkin() {
    std::optional<std::string> zip;
    if (m_services.chooseZip) {
        zip = m_services.chooseZip(false, ShareFolder());
    } else {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Import Skin"),
                                                            QString::fromStdString(ShareFolder()),
                                                            QString::fromLatin1(kSkinZipFilter));
        if (!chosen.isEmpty())
            zip = platform::ui::CorePath(chosen);
    }
    if (!zip)
        return;
    platform::ui::RememberFolderOf(platform::ui::RememberedPlace::ShareFolder,
                                   platform::ui::QtPath(*zip));
    // The menu, a drop on the archive list and a zip given at the start all meet in ImportSkinZip,
    // so questions and refusals are the same for the three.
    ImportSkinZip(*zip);
}

// Imports one zip and selects the new skin. A cancelled name and an outcome that is neither a
// refusal nor an import end quietly with the list untouched; a refusal is explained in a message.
void CLibraryDlg::ImportSkinZip(const std::string& path) {
    const std::optional<library::ImportReport> report =
        ImportAskingForNames([this, &path](const std::string& name) {
            // The first call comes with an empty name, later ones with the name the user typed.
            // Each call starts the import from the zip again.
            return library::ImportSkinZip(m_workspace.m_strAppDir, path, name, *m_services.prompter,
                                          /*offerOtherName=*/true);
        });
    if (!report)
        return;
    if (report->outcome == library::ImportOutcome::Refused) {
        m_services.prompter->Show(library::ImportRefusalMessage(*report->refusal));
        return;
    }
    if (report->outcome != library::ImportOutcome::Imported)
        return;
    ListAndSelect(report->skinName);
}

// Repeats an import until it ends in something other than a wish for another name. For a skin
// "Blue" the first attempt gets an empty name; if it reports OtherName and the user types "Blue
// 2", the second attempt gets "Blue 2", and so on. Nothing comes back only when the user cancels
// the question.
std::optional<library::ImportReport> CLibraryDlg::ImportAskingForNames(
    const std::function<library::ImportReport(const std::string& name)>& attempt) {
    std::string name;
    for (;;) {
        library::ImportReport report = attempt(name);
        if (report.outcome != library::ImportOutcome::OtherName)
            return report;
        std::optional<std::string> typed;
        // A name that breaks the rules is explained and asked for again here, without another
        // attempt. The question starts from the reported skin name each time, not from the
        // rejected text.
        for (;;) {
            typed = m_services.askNewName ? m_services.askNewName(report.skinName)
                                          : AskImportName(*this, report.skinName);
            if (!typed)
                return std::nullopt;
            const auto problem = skin::SkinNameProblem(*typed);
            if (!problem)
                break;
            m_services.prompter->Show({"\"" + *typed + "\": " + *problem, "Import Skin",
                                       platform::MessageButtons::Ok,
                                       platform::MessageIcon::Exclamation});
        }
        name = *typed;
    }
}

// Fetches the selected skin from the handheld or card into the archive. The steps run from cheap
// to costly: whether the link can read, whether a card is there, whether the link answers, and
// only then the files.
void CLibraryDlg::OnCopyToArchive() {
    const platform::ListModel& deviceList = *m_workspace.m_pDeviceList;
    const int selected = deviceList.GetCurSel();
    if (selected < 0)
        return;
    const std::string skin = deviceList.GetText(selected);
    // The menu greys the entry out over the cable; this says why should it be reached otherwise.
    if (!m_services.link->CanReadFiles()) {
        m_services.prompter->Show({library::kCableCannotReadText, "", platform::MessageButtons::Ok,
                                   platform::MessageIcon::Exclamation});
        return;
    }
    if (!ReachStorageCard())
        return;
    SayWhere();
    m_status->ShowStatus(library::kFetchingText);
    if (!library::EnsureDeviceLink(*m_services.link, *m_services.prompter)) {
        m_status->HideStatus();
        return;
    }
    // Fixed before the attempts, so a repeat under another name reads from the same place.
    const std::string folder = library::DeviceSkinsFolder(IsNandSelected());
    const std::optional<library::ImportReport> report =
        ImportAskingForNames([this, &skin, &folder](const std::string& name) {
            library::FetchOptions options;
            options.newName = name;
            options.offerOtherName = true;
            return library::FetchDeviceSkin(m_workspace.m_strAppDir, *m_services.link, folder, skin,
                                            options, *m_services.prompter, *m_status);
        });
    // Taken down before the outcome is looked at, so the progress panel goes away after a cancel
    // or a refusal too.
    m_status->HideStatus();
    if (!report || report->outcome == library::ImportOutcome::Kept)
        return;
    if (report->outcome == library::ImportOutcome::Refused) {
        m_services.prompter->Show(library::FetchRefusalMessage(*report->refusal));
        return;
    }
    ListAndSelect(report->skinName);
    // The new name is added only where it differs: fetching "Blue" as "Blue 2" ends in: from the
    // BE300 to the archive as "Blue 2".
    ShowNote("Copied the skin \"" + skin + "\" from the BE300 to the archive" +
             (report->skinName == skin ? "" : " as \"" + report->skinName + "\"") + ".");
}

// Makes sure that the link leads to a card when the card is selected, and returns whether the
// operation may go on. It returns true at once for the memory, for a cable and for a link passed
// in through Services, since m_ownLink is then null and so is the cast. On false the device list
// already says why, and callers simply return.
bool CLibraryDlg::ReachStorageCard() {
    // A cable reaches the handheld's own card; only a folder standing in is pointed at a reader.
    if (IsNandSelected() || dynamic_cast<device::FolderDeviceLink*>(m_ownLink.get()) == nullptr)
        return true;
    device::CardChoice choice = device::ChooseStorageCard(m_workspace.m_strAppDir, m_chosenCard);
    if (choice.state == device::CardState::SeveralCards) {
        std::optional<std::string> card;
        if (m_services.chooseCard) {
            card = m_services.chooseCard(choice.candidates);
        } else {
            QStringList items;
            for (const std::string& folder : choice.candidates)
                items << platform::ui::QtPath(folder);
            bool ok = false;
            const QString chosen = QInputDialog::getItem(
                this, QStringLiteral("CF Card"),
                QStringLiteral("Several CF cards are mounted. Use:"), items, 0, false, &ok);
            if (ok)
                card = platform::ui::CorePath(chosen);
        }
        // A cancelled choice leaves the state at SeveralCards, which the test below treats as no
        // card.
        if (card) {
            m_chosenCard = *card;
            choice = {device::CardState::Chosen, *card, {}};
        }
    }
    if (choice.state != device::CardState::Chosen) {
        // The list says so, as "Not Updated" does; the panel stays for operations that run.
        m_workspace.m_pDeviceList->ResetContent();
        m_workspace.m_pDeviceList->AddString(kNoCardEntry);
        m_status->HideStatus();
        Control(ids::kDeviceList)->setToolTip(QString::fromLatin1(kNoCardText));
        return false;
    }
    m_standInCard = choice.standIn;
    // The link is made anew only when the card's folder has changed. The assignment destroys the
    // old link, so the pointer in m_services must be renewed with it, and callers must fetch that
    // pointer after this call, not before.
    if (choice.folder != m_linkCard) {
        m_ownLink = device::CreateFolderDeviceLink(
            device::DeviceRootFolder(m_workspace.m_strAppDir), choice.folder);
        m_services.link = m_ownLink.get();
        m_linkCard = choice.folder;
    }
    return true;
}

// Sets up in a fixed order: list pointers, archive folder, device link, recovery, then the
// listing. The link and the recovery need the archive folder, and the listing comes after the
// recovery so that it shows the settled state. The result true puts the focus on the first tab
// stop.
bool CLibraryDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    m_workspace.m_pAvailableList = List(ids::kAvailableList);
    m_workspace.m_pDeviceList = List(ids::kDeviceList);
    std::string notice;
    // An archive folder passed in is taken as it is, with no search for the program's folders and
    // no notice about their location.
    if (m_services.appDir.empty()) {
        const skin::ProgramFolders folders =
            m_services.folders ? *m_services.folders
                               : skin::ProgramFoldersFor(platform::ProgramFolder());
        if (!folders.problem.empty()) {
            m_services.prompter->Show({"Paltrune cannot start: " + folders.problem + ".", "",
                                       platform::MessageButtons::Ok,
                                       platform::MessageIcon::Exclamation});
            // DoModal calls exec only after this method returns, so closing the window right here
            // would come too early. The zero timer fires once the event loop of exec is running.
            QTimer::singleShot(0, this, [this] { EndDialog(dialogs::kIdCancel); });
            return true;
        }
        m_workspace.m_strAppDir = folders.appDir;
        m_workspace.m_sharedDir = folders.sharedDir;
        notice = skin::ArchiveLocationNotice(folders);
    } else {
        m_workspace.m_strAppDir = m_services.appDir;
    }
    m_workspace.m_hPreviewDC = platform::Surface();
    if (m_services.link == nullptr) {
        // Made, not contacted: the handheld is reached only when the user asks for it.
        m_ownLink = device::CreateDeviceLink(m_workspace.m_strAppDir);
        m_services.link = m_ownLink.get();
    }
    // Both notices share one line of the panel, the one about the archive's location first.
    const std::string settled = SettleInterruptedChanges();
    if (!settled.empty())
        notice = notice.empty() ? settled : notice + " " + settled;
    ListArchiveSkins(m_workspace, *m_workspace.m_pAvailableList);
    m_workspace.m_pAvailableList->SetCurSel(0);
    ShowPreviewAndDescription();
    // Setting the buttons from code does not emit clicked, so the memory is preselected without
    // being listed.
    ControlAs<QRadioButton>(ids::kCard)->setChecked(false);
    ControlAs<QRadioButton>(ids::kNand)->setChecked(true);
    m_workspace.m_pDeviceList->AddString(kNotUpdated);
    // Only the tool tip is set; SayWhere would also write the place on the status panel.
    Control(ids::kDeviceList)->setToolTip(QString::fromStdString(DeviceWhere()));
    // Until the first handheld operation takes the panel, as the no-card note does.
    if (!notice.empty())
        m_status->ShowStatus(notice);
    // Delayed until the event loop runs, so that questions and refusals appear over a window that
    // is already up.
    if (!m_services.importAtStart.empty())
        QTimer::singleShot(0, this, [this] { ImportSkinZip(m_services.importAtStart); });
    return true;
}

// Finishes or undoes what an interrupted run left behind and tells it in one sentence. The lines
// "restored A" and "removed B" become "Paltrune restored A; removed B."; with no lines the text is
// empty and no notice is shown.
std::string CLibraryDlg::SettleInterruptedChanges() {
    std::vector<std::string> lines = library::RecoverArchive(m_workspace.m_strAppDir);
    // Only a link of the window's own: a folder costs nothing to look at, the cable is contacted
    // only when the user asks.
    if (m_ownLink && m_ownLink->CanRenameFiles())
        for (std::string& line : library::RecoverDevice(m_workspace.m_strAppDir, *m_ownLink))
            lines.push_back(std::move(line));
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "Paltrune " : "; ") + line;
    return text.empty() ? text : text + ".";
}

bool CLibraryDlg::IsNandSelected() const {
    return ControlAs<QRadioButton>(ids::kNand)->isChecked();
}

void CLibraryDlg::PaintClient(QPainter& painter) {
    const QRect& frame = kPreviewFrame;
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, Qt::black);
    // QRect's bottom and right are the last pixels inside: 12 + 300 - 1 = 311 and 12 + 246 - 1 =
    // 257. The lines therefore lie within the frame and not one pixel beyond it.
    painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1, Qt::black);
    painter.fillRect(frame.left(), frame.top(), 1, frame.height(), Qt::black);
    painter.fillRect(frame.right(), frame.top(), 1, frame.height(), Qt::black);
    // Unscaled; where the preview is smaller or missing the window shows through.
    platform::ui::PaintSurface(painter, kPreviewOrigin.x(), kPreviewOrigin.y(),
                               m_workspace.m_hPreviewDC, 0, 0, imaging::kPageWidth,
                               imaging::kPageHeight);
}

// Brings the preview, the description and the words for a screen reader in line with the
// selection, but does not repaint. OnInitDialog can call it alone because the window is not yet
// shown; later changes go through OnSelChangeAvailable.
void CLibraryDlg::ShowPreviewAndDescription() {
    std::string description;
    const platform::ListModel& list = *m_workspace.m_pAvailableList;
    ShowArchivePreview(m_workspace, list, description);
    ControlAs<QLabel>(ids::kDescription)->setText(QString::fromStdString(description));
    const int selected = list.GetCurSel();
    // With no selection the name is empty, which PreviewDescription words as no skin selected.
    m_preview->Describe(
        PreviewDescription(m_workspace.m_strAppDir, selected >= 0 ? list.GetText(selected) : ""));
}

void CLibraryDlg::OnSelChangeAvailable() {
    ShowPreviewAndDescription();
    // The preview is painted on the client area, inside a scroll area the window's own repaint
    // does not reach.
    Client()->repaint();
}

void CLibraryDlg::OnUpdateArchive() {
    ListArchiveSkins(m_workspace, *m_workspace.m_pAvailableList);
}

void CLibraryDlg::OnDeleteSkin() {
    const int selected = m_workspace.m_pAvailableList->GetCurSel();
    // The name is read before the deletion, since the note needs it when the skin may no longer be
    // in the list.
    const std::string skin = selected >= 0 ? m_workspace.m_pAvailableList->GetText(selected) : "";
    std::size_t files = 0;
    // A slip is forgiven: the skin goes to the desktop's trash, whence it can be put back.
    if (!library::OnDeleteSkin(m_workspace, *m_workspace.m_pAvailableList, *m_services.prompter,
                               /*toTrash=*/true, &files))
        return;
    OnSelChangeAvailable();
    ShowNote(library::TrashedText(skin, files));
}

// Shows the result of a finished operation for five seconds without blocking the window. The place
// of the last device operation is taken off the panel first, as the note is not about it. The
// timer is bound to this window and does not fire once the window is gone.
void CLibraryDlg::ShowNote(const std::string& text) {
    m_status->SetWhere("");
    m_status->ShowStatus(text);
    // Long enough to read; then the panel no longer lies over the buttons.
    QTimer::singleShot(kNoteMilliseconds, this, [this] { m_status->HideStatus(); });
}

// Names the selected button and where its skins lie: through the cable, in a folder on this
// machine, or nowhere that can be found. The text depends on the link and on m_standInCard, so ask
// for it after ReachStorageCard.
std::string CLibraryDlg::DeviceWhere() const {
    const bool nand = IsNandSelected();
    const std::string button = nand ? "Nand" : "CF";
    const auto* folderLink = dynamic_cast<const device::FolderDeviceLink*>(m_services.link);
    if (folderLink == nullptr)
        return button + ": on the BE300, through the cable";
    const std::string folder = library::DeviceSkinsFolder(nand);
    // The last character is cut off before the conversion, which counts on the folder's name
    // ending in a separator. A name that cannot be converted and one that the link cannot resolve
    // both end as "no folder".
    const auto wide = device::ToDevicePath(folder.substr(0, folder.size() - 1));
    const auto path = wide ? folderLink->Resolve(*wide) : std::nullopt;
    if (!path)
        return button + ": no folder";
    const std::string shown = platform::Utf8FromPath(*path);
    if (!nand && m_standInCard)
        return "CF: the stand-in folder " + shown + " (no CF card is mounted)";
    return button + ": " + shown;
}

// Puts the place on the status panel and on the device list's tool tip, where it also replaces the
// text about a missing card.
void CLibraryDlg::SayWhere() {
    const std::string where = DeviceWhere();
    m_status->SetWhere(where);
    Control(ids::kDeviceList)->setToolTip(QString::fromStdString(where));
}

// Serves the update button and both radio buttons. Without a card the list has already been
// replaced by the entry that says so, and the handheld is not asked.
void CLibraryDlg::OnUpdateDevice() {
    if (!ReachStorageCard())
        return;
    SayWhere();
    library::OnUpdateDevice(*m_services.link, IsNandSelected(), *m_workspace.m_pDeviceList,
                            *m_status, *m_services.prompter);
}

// Checks the selected skin against its destination before copying it. With nothing selected the
// card and the checks are skipped, and library::OnTransfer is still called.
void CLibraryDlg::OnTransfer() {
    const platform::ListModel& available = *m_workspace.m_pAvailableList;
    const int selection = available.GetCurSel();
    if (selection >= 0) {
        if (!ReachStorageCard())
            return;
        SayWhere();
        // Before the first byte goes: the user sees what would fail and may stop.
        std::vector<std::string> problems =
            library::CheckSkin(m_workspace.m_strAppDir, available.GetText(selection),
                               library::DeviceSkinsFolder(IsNandSelected()), *m_services.link);
        // The contrast warnings join the list of problems, marked by their prefix, so the user
        // answers one question about both.
        library::AddContrastWarnings(m_workspace.m_strAppDir, available.GetText(selection),
                                     problems, "Warning: ");
        if (!library::ConfirmSkinCheck(problems, *m_services.prompter))
            return;
    }
    library::OnTransfer(m_workspace.m_strAppDir, *m_services.link, IsNandSelected(),
                        *m_workspace.m_pAvailableList, *m_workspace.m_pDeviceList, *m_status,
                        *m_services.prompter);
}

// The question and the removal are separate calls, so the search for a card can come between them.
// The order of the two conditions matters: ReachStorageCard may ask which card to use and may
// change the device list.
void CLibraryDlg::OnRemoveSkin() {
    // Asked first: a No needs no card.
    if (!library::AskRemoveSkin(*m_workspace.m_pDeviceList, *m_services.prompter) ||
        !ReachStorageCard())
        return;
    SayWhere();
    library::RemoveSelectedSkin(m_workspace.m_strAppDir, *m_services.link, IsNandSelected(),
                                *m_workspace.m_pDeviceList, *m_status, *m_services.prompter);
}

// Does nothing when Services has no wizard. The wizard reports through the workspace: a name in
// m_builtSkin is the skin to show, and an empty one leaves the list and the selection as they are.
void CLibraryDlg::RunSkinWizard() {
    if (!m_services.runWizard)
        return;
    m_services.runWizard(*this, *m_workspace.m_pAvailableList);
    // The new skin at hand, shown with its preview and description.
    if (!m_workspace.m_builtSkin.empty())
        ListAndSelect(m_workspace.m_builtSkin);
}

}  // namespace library::ui
