#pragma once
// The library window "Paltrune 2.00" (template 102): the archive list with the preview and the
// description, the handheld list, and the buttons that start each operation. Every handler reads
// the widgets and calls the core operation of the same name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/framework/TemplateDialog.h"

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

class CLibraryDlg final : public dialogs::ui::TemplateDialog {
  public:
    // What the window talks through; each left empty is the real one.
    struct Services {
        platform::Prompter* prompter = nullptr;  // message boxes owned by the window
        device::DeviceLink* link = nullptr;      // the link of this build, made at initialisation
        std::string appDir;                      // the executable's folder, ending in '/'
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
    };

    explicit CLibraryDlg(skin::SkinWorkspace& workspace, Services services);
    CLibraryDlg(skin::SkinWorkspace& workspace) : CLibraryDlg(workspace, Services()) {}
    ~CLibraryDlg() override;

    // True when the "Nand" radio button is checked.
    bool IsNandSelected() const;

  protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    // A .zip dropped onto the archive list is imported.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ConnectHandlers();
    void ShowPreviewAndDescription();
    void OnSelChangeAvailable();
    void OnUpdateArchive();
    void OnDeleteSkin();
    void OnUpdateDevice();
    void OnTransfer();
    void OnRemoveSkin();
    void RunSkinWizard();
    // The archive list's context menu, every entry of it built here.
    void ShowArchiveMenu(const QPoint& at);
    void OnExportSkin();
    void OnImportSkin();
    void ImportSkinZip(const std::string& path);
    // With "CF" on, points our own link's "\storage card\" at the card in a card reader; false,
    // with the status panel saying so, when there is none (or the user chose none of several).
    bool ReachStorageCard();

    skin::SkinWorkspace& m_workspace;
    Services m_services;
    QIcon m_hIcon;
    std::unique_ptr<platform::Prompter> m_pOwnPrompter;
    std::unique_ptr<device::DeviceLink> m_pOwnLink;
    std::unique_ptr<QtStatusSink> m_pStatus;
    std::string m_strChosenCard;  // of several cards, the one the user chose
    std::string m_strLinkCard;    // the card our own link reaches
};

}  // namespace library::ui
