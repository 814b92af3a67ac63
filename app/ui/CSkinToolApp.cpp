/*
 * Runs the whole session inside InitInstance: it resets the shared workspace, shows the library
 * dialog modally and empties the workspace's surfaces once the dialog closes.
 */
#include "app/ui/CSkinToolApp.h"

#include <QFileInfo>

#include "app/SkinWorkspace.h"
#include "library/ui/CLibraryDlg.h"
#include "resources/ui/DialogBuilder.h"

namespace app::ui {

CSkinToolApp::CSkinToolApp(int& argc, char** argv) : QApplication(argc, argv) {
    // argc can be 0, and then the name is left alone; a path ending in tool.v2.exe gives tool.v2.
    if (argc > 0 && argv[0] != nullptr)
        setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    setWindowIcon(resources::ui::DialogBuilder::LoadAppIcon());
}

bool CSkinToolApp::InitInstance() {
    SkinWorkspace& workspace = TheWorkspace();
    {
        library::ui::CLibraryDlg dialog(workspace);
        // The canvas is made with the workspace; the other three surfaces start with no bitmap.
        workspace.m_dcTemplate = platform::Surface();
        workspace.m_dcMask = platform::Surface();
        workspace.m_dcMix = platform::Surface();
        workspace.m_strSkinName = "myskin";
        resources::ui::CTemplateDialog::SetMainWindow(&dialog);
        dialog.DoModal();
        // The workspace is a static that outlives this call, so its surfaces are emptied here and
        // not at exit.
        workspace.m_dcTemplate = platform::Surface();
        workspace.m_dcMask = platform::Surface();
        workspace.m_dcMix = platform::Surface();
        workspace.m_dcCanvas = platform::Surface();
        // The dialog is destroyed at the end of this block, so the pointer to it must go first.
        resources::ui::CTemplateDialog::SetMainWindow(nullptr);
    }
    return false;
}

}  // namespace app::ui
