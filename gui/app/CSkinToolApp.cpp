#include "gui/app/CSkinToolApp.h"

#include <QFileInfo>

#include "gui/app/LibraryServices.h"
#include "gui/framework/DialogBuilder.h"
#include "gui/library/CLibraryDlg.h"
#include "skin/SkinWorkspace.h"

namespace app::ui {

CSkinToolApp::CSkinToolApp(int& argc, char** argv) : QApplication(argc, argv) {
    // From the program's file, not argv[0]: on Windows that comes through the ANSI code page.
    setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    setWindowIcon(dialogs::ui::DialogBuilder::LoadAppIcon());
    // Boxes and choosers opened by the toolkit itself then read as the dialogs do.
    setFont(dialogs::ui::DialogBuilder::DialogFont());
}

std::optional<std::string> CSkinToolApp::ZipToImport(const QStringList& arguments) {
    if (arguments.size() != 2)
        return std::nullopt;
    return library::ui::SkinZipToImport(QFileInfo(arguments[1]).absoluteFilePath());
}

bool CSkinToolApp::InitInstance() {
    skin::SkinWorkspace& workspace = skin::TheWorkspace();
    {
        library::ui::CLibraryDlg::Services services = LibraryServices(workspace);
        if (const auto zip = ZipToImport(QCoreApplication::arguments()))
            services.importAtStart = *zip;
        library::ui::CLibraryDlg dialog(workspace, services);
        // The canvas is made with the workspace; the other three surfaces start with no bitmap.
        workspace.m_dcTemplate = platform::Surface();
        workspace.m_dcMask = platform::Surface();
        workspace.m_dcMix = platform::Surface();
        workspace.m_strSkinName = "myskin";
        dialogs::ui::TemplateDialog::SetMainWindow(&dialog);
        dialog.DoModal();
        workspace.m_dcTemplate = platform::Surface();
        workspace.m_dcMask = platform::Surface();
        workspace.m_dcMix = platform::Surface();
        workspace.m_dcCanvas = platform::Surface();
        dialogs::ui::TemplateDialog::SetMainWindow(nullptr);
    }
    return false;
}

}  // namespace app::ui
