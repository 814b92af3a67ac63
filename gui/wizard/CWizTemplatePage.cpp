#include "gui/wizard/CWizTemplatePage.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "dialogs/ControlIds.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "imaging/BmpReader.h"
#include "imaging/PageSize.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/Prompter.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageFiles.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::templates;

// The preview's top-left corner lies this far left of the client area's right edge.
constexpr int kPreviewFromRight = 250;
constexpr int kPreviewTop = 10;

}  // namespace

CWizTemplatePage::CWizTemplatePage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kTemplatePage, services), m_workspace(workspace) {}

void CWizTemplatePage::BindControls(dialogs::ui::TemplateDialog& window) {
    m_controls = {window.List(ids::kTemplateList), window.ControlAs<QLineEdit>(ids::kSkinName)};
    QObject::connect(window.ControlAs<QListWidget>(ids::kTemplateList),
                     &QListWidget::itemSelectionChanged, &window,
                     [this] { OnSelChangeTemplate(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] { StageSkinFiles(); });
}

void CWizTemplatePage::OnInitDialog() {
    platform::ui::QtListModel& list = *m_controls.templates;
    ListTemplates(m_workspace.m_strAppDir, list, m_workspace.m_strSharedDir);
    // With no template at all nothing is chosen; "Continue" then says so.
    list.SetCurSel(0);
    m_workspace.m_strTemplateDir =
        list.GetCount() > 0
            ? TemplateDirOf(m_workspace.m_strAppDir, list.GetText(0), m_workspace.m_strSharedDir)
            : std::string();
    m_controls.skinName->setText(QString::fromStdString(m_workspace.m_strSkinName));
    ShowTemplatePreview();
}

void CWizTemplatePage::OnPaint(QPainter& painter, int right) {
    // Unscaled; where the preview is smaller or missing the window shows through.
    platform::ui::PaintSurface(painter, right - kPreviewFromRight, kPreviewTop, m_dcTemplatePreview,
                               0, 0, imaging::kPageWidth, imaging::kPageHeight);
}

void CWizTemplatePage::OnSelChangeTemplate() {
    platform::ui::QtListModel& list = *m_controls.templates;
    const int selected = list.GetCurSel();
    if (selected < 0)
        return;
    m_workspace.m_strTemplateDir =
        TemplateDirOf(m_workspace.m_strAppDir, list.GetText(selected), m_workspace.m_strSharedDir);
    ShowTemplatePreview();
}

void CWizTemplatePage::ShowTemplatePreview() {
    RefreshTemplatePreview();
    Window()->repaint(Window()->width() - 255, 0, 255, 310);
}

void CWizTemplatePage::StageSkinFiles() {
    const std::string typed = m_controls.skinName->text().toStdString();
    EndDialog(wizard::StageSkinFiles(m_workspace, typed, Prompter()));
}

void CWizTemplatePage::RefreshTemplatePreview() {
    m_dcTemplatePreview = platform::Surface();
    if (m_workspace.m_strTemplateDir.empty())
        return;
    const std::string preview = m_workspace.m_strTemplateDir + "preview.bmp";
    const std::string chosen = platform::PathExists(preview)
                                   ? preview
                                   : wizard::TemplatePagePath(m_workspace, "template", "00");
    imaging::DecodeResult loaded = imaging::ReadBmpFile(platform::ResolvePath(chosen));
    if (loaded.ok())
        m_dcTemplatePreview = std::move(loaded.image.pixels);
}

}  // namespace wizard::ui
