#pragma once
// The library window "Paltrune 2.00" (template 102): the archive list with the preview and the
// description, the handheld list, and the buttons that start each operation. Every handler reads
// the widgets and calls the core operation of the same name.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/framework/TemplateDialog.h"
#include "library/ImportSkinZip.h"
#include "skin/ProgramFolders.h"

class QListWidget;

namespace dialogs::ui {
class PaintedPicture;
}

namespace skin {
struct SkinWorkspace;
}
namespace device {
class DeviceLink;
}
namespace platform {
class ListModel;
class Prompter;
}  // namespace platform

namespace library::ui {

class QtStatusSink;

// The skin zip that a local file is, as the archive list takes one dropped on it and the program
// one it is opened with: a name ending in ".zip" in any letter case. The path as the core takes it.
std::optional<std::string> SkinZipToImport(const QString& localFile);

class CLibraryDlg final : public dialogs::ui::TemplateDialog {
  public:
    // What the window talks through; each left empty is the real one.
    struct Services {
        platform::Prompter* prompter = nullptr;  // message boxes owned by the window
        device::DeviceLink* link = nullptr;      // the link of this build, made at initialisation
        std::string appDir;                      // the executable's folder, ending in '/'
        // Where the program keeps its files when appDir is empty; nothing: as ProgramFoldersFor
        // decides for the executable's folder.
        std::optional<skin::ProgramFolders> folders;
        // "Create a Custom Skin ...": runs the skin wizard over the window, which lists the
        // archive again in availableList when it ends. Empty: the button does nothing.
        std::function<void(QWidget& owner, platform::ListModel& availableList)> runWizard;
        // "Export…" (save true, suggested the file name offered) and "Import…": the zip's path,
        // nothing when the user cancelled. Empty: the desktop's file chooser.
        std::function<std::optional<std::string>(bool save, const std::string& suggested)>
            chooseZip;
        // "CF" with several cards mounted: the one to use, asked once; nothing when cancelled.
        // Empty: a list to choose from.
        std::function<std::optional<std::string>(const std::vector<std::string>& cards)> chooseCard;
        // A skin zip the desktop opened the program with: imported once the window is up.
        std::string importAtStart;
        // "Rename…": asks for the new name of the skin, starting with its name; nothing when the
        // user cancels. Empty: a text box over the window.
        std::function<std::optional<std::string>(const std::string& skin)> askNewName;
    };

    explicit CLibraryDlg(skin::SkinWorkspace& workspace, Services services);
    CLibraryDlg(skin::SkinWorkspace& workspace) : CLibraryDlg(workspace, Services()) {}
    ~CLibraryDlg() override;

    // True when the "Nand" radio button is checked.
    bool IsNandSelected() const;

    // An entry of a list's context menu: run by the same handler as its button. An empty caption
    // is a separator; needsSelection greys the entry out while nothing is selected, needsReading
    // where the link cannot read files from the handheld (the cable).
    struct MenuCommand {
        QString caption;
        void (CLibraryDlg::*handler)() = nullptr;
        bool needsSelection = false;
        bool needsReading = false;
    };
    // The two lists' context menus, in order, every entry of them built here.
    std::vector<MenuCommand> ArchiveMenu() const;
    std::vector<MenuCommand> DeviceMenu() const;
    // The pages window last opened ("Pages…", a double-click), while it is open.
    QWidget* PagesWindow() const { return m_pagesWindow.data(); }

  protected:
    bool OnInitDialog() override;
    void PaintClient(QPainter& painter) override;
    // A .zip dropped onto the archive list is imported; F2 there renames the selected skin; Delete
    // there deletes it, in the handheld list removes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ConnectHandlers();
    // What a kill interrupted is settled before the archive is listed; the words for the status
    // panel, empty when there was nothing to settle.
    std::string SettleInterruptedChanges();
    void ShowPreviewAndDescription();
    // Lists the archive again with the skin selected (nothing when it is not there), and shows it.
    void ListAndSelect(const std::string& skin);
    void OnSelChangeAvailable();
    void OnUpdateArchive();
    void OnDeleteSkin();
    void OnUpdateDevice();
    void OnTransfer();
    void OnRemoveSkin();
    void RunSkinWizard();
    // A list's context menu: the entry under the pointer is selected first.
    void ShowMenu(QListWidget& list, const QPoint& at, const std::vector<MenuCommand>& commands);
    void OnShowPages();
    void OnRenameSkin();
    void OnExportSkin();
    void OnImportSkin();
    void ImportSkinZip(const std::string& path);
    // An import of a skin from outside (attempt: under that name, empty for its own), tried again
    // under a name the user types, with the name rules, for as long as the answer to the
    // existing-skin question is "Import as…". Nothing when the user cancelled the name.
    std::optional<library::ImportReport> ImportAskingForNames(
        const std::function<library::ImportReport(const std::string& name)>& attempt);
    // "Copy to Archive": the skin selected in the handheld list into the archive, checked as an
    // import is.
    void OnCopyToArchive();
    // With "CF" on, points our own link's "\storage card\" at the card in a card reader; false,
    // with the status panel saying so, when there is none (or the user chose none of several).
    bool ReachStorageCard();
    // The desktop folder (or "the cable") the chosen handheld folder stands for, one line; shown
    // under the status text of every handheld operation and in the handheld list's tooltip.
    std::string DeviceWhere() const;
    // Before a handheld operation: the status panel's second line and the list's tooltip.
    void SayWhere();
    // A note in the status panel that hides itself after a few seconds (what a delete did).
    void ShowNote(const std::string& text);

    skin::SkinWorkspace& m_workspace;
    Services m_services;
    QIcon m_hIcon;
    std::unique_ptr<platform::Prompter> m_ownPrompter;
    std::unique_ptr<device::DeviceLink> m_ownLink;
    std::unique_ptr<QtStatusSink> m_status;
    QPointer<QWidget> m_pagesWindow;
    dialogs::ui::PaintedPicture* m_preview = nullptr;  // the painted preview, for screen readers
    std::string m_chosenCard;                          // of several cards, the one the user chose
    std::string m_linkCard;                            // the card our own link reaches
    bool m_standInCard = false;  // "CF" is the stand-in's own folder: no card is mounted
};

}  // namespace library::ui
