#include "gui/wizard/CWizTemplatePage.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <memory>

#include "gui/framework/QtListModel.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "imaging/BmpReader.h"
#include "imaging/PageSize.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageFiles.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard::ui {
namespace {

constexpr int kTemplateList = 1000;
constexpr int kContinue = 3;
constexpr int kSkinName = 1030;

// The preview's top-left corner lies this far left of the client area's right edge.
constexpr int kPreviewFromRight = 250;
constexpr int kPreviewTop = 10;

class TemplateWindow final : public dialogs::ui::TemplateDialog {
  public:
    TemplateWindow(CWizTemplatePage& page, skin::SkinWorkspace& workspace,
                   const WizardServices& services)
        : TemplateDialog(dialogs::kTemplatePage, services.owner),
          m_page(page),
          m_workspace(workspace),
          m_pPrompter(services.prompter) {
        if (m_pPrompter == nullptr) {
            m_pOwnPrompter = std::make_unique<platform::ui::QtPrompter>(this);
            m_pPrompter = m_pOwnPrompter.get();
        }
        connect(ControlAs<QListWidget>(kTemplateList), &QListWidget::itemSelectionChanged, this,
                &TemplateWindow::OnSelChangeTemplate);
        connect(ControlAs<QPushButton>(kContinue), &QPushButton::clicked, this,
                &TemplateWindow::StageSkinFiles);
    }

  protected:
    bool OnInitDialog() override {
        BringToForeground();
        platform::ui::QtListModel& list = *List(kTemplateList);
        ListTemplates(m_workspace.m_strAppDir, list);
        // With no template at all nothing is chosen; "Continue" then says so.
        list.SetCurSel(0);
        m_workspace.m_strTemplateDir = list.GetCount() > 0
                                           ? TemplateDirOf(m_workspace.m_strAppDir, list.GetText(0))
                                           : std::string();
        ControlAs<QLineEdit>(kSkinName)->setText(QString::fromStdString(m_workspace.m_strSkinName));
        RefreshTemplatePreview();
        return true;
    }
    void OnCancel() override { EndDialog(wizard::StepQuit); }

    void paintEvent(QPaintEvent* event) override {
        TemplateDialog::paintEvent(event);
        QPainter painter(this);
        // Unscaled; where the preview is smaller or missing the window shows through.
        platform::ui::PaintSurface(painter, width() - kPreviewFromRight, kPreviewTop,
                                   m_page.Preview(), 0, 0, imaging::kPageWidth,
                                   imaging::kPageHeight);
    }

  private:
    void OnSelChangeTemplate() {
        platform::ui::QtListModel& list = *List(kTemplateList);
        const int selected = list.GetCurSel();
        if (selected < 0)
            return;
        m_workspace.m_strTemplateDir =
            TemplateDirOf(m_workspace.m_strAppDir, list.GetText(selected));
        RefreshTemplatePreview();
    }

    void RefreshTemplatePreview() {
        m_page.RefreshTemplatePreview();
        repaint(width() - 255, 0, 255, 310);
    }

    void StageSkinFiles() {
        const std::string typed = ControlAs<QLineEdit>(kSkinName)->text().toStdString();
        EndDialog(wizard::StageSkinFiles(m_workspace, typed, *m_pPrompter));
    }

    CWizTemplatePage& m_page;
    skin::SkinWorkspace& m_workspace;
    platform::Prompter* m_pPrompter;
    std::unique_ptr<platform::Prompter> m_pOwnPrompter;
};

}  // namespace

CWizTemplatePage::CWizTemplatePage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : m_workspace(workspace), m_services(services) {}

std::int16_t CWizTemplatePage::DoModal() {
    TemplateWindow window(*this, m_workspace, m_services);
    return static_cast<std::int16_t>(window.DoModal());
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
