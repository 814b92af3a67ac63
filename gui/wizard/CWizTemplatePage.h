#pragma once
// The template page (template 103): the template list, the preview of the chosen template, the
// skin name and, under it, the skin's description. "Continue" stages the skin (StageSkinFiles);
// "Exit", Escape and the close box end the wizard.
#include "gui/wizard/DialogPage.h"
#include "platform/Surface.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace skin {
struct SkinWorkspace;
}
namespace platform::ui {
class QtListModel;
}

namespace dialogs::ui {
class PaintedPicture;
}

namespace wizard::ui {

class CWizTemplatePage final : public DialogPage {
  public:
    CWizTemplatePage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // DoModal opens a fresh window each time: StepNext once staged, StepStay when "Continue" was
    // refused, StepQuit on exit.

    // The preview of m_strTemplateDir: preview.bmp when it exists, else template00.bmp; empty
    // when neither loads.
    void RefreshTemplatePreview();
    const platform::Surface& Preview() const { return m_dcTemplatePreview; }
    // The description box under the name, valid while a window is shown: it starts with the
    // chosen template's description, takes at most 259 bytes and is off for a template without a
    // page-99 text file, whose skins keep no description.
    QPlainTextEdit* DescriptionBox() const { return m_controls.description; }

  private:
    // The controls the handlers read, valid while a window is shown.
    struct TemplateControls {
        platform::ui::QtListModel* templates = nullptr;
        QLineEdit* skinName = nullptr;
        QPlainTextEdit* description = nullptr;
        dialogs::ui::PaintedPicture* preview = nullptr;
    };

    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    void OnPaint(QPainter& painter, int right) override;
    void OnSelChangeTemplate();
    void ShowTemplatePreview();
    void StageSkinFiles();
    void AddDescriptionBox(dialogs::ui::TemplateDialog& window);
    void ShowTemplateDescription();
    void OnDescriptionEdited();

    skin::SkinWorkspace& m_workspace;
    TemplateControls m_controls;
    platform::Surface m_dcTemplatePreview;  // empty: no preview loaded
    bool m_fillingDescription = false;      // the page, not the user, is setting the text
};

}  // namespace wizard::ui
