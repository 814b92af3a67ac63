#pragma once
// The shape of every wizard page. The page object lives for one run of the wizard and keeps what
// carries over from one showing to the next; each DoModal opens a fresh window from the page's
// dialog template, has the page bind the window's controls once, and hands the window's handlers
// to the page. Message boxes and choosers are the ones given in the services, else ones owned by
// the window of the showing.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/wizard/WizardServices.h"
#include "wizard/WizardPage.h"

class QPainter;
class QString;

namespace dialogs::ui {
class TemplateDialog;
}

namespace wizard::ui {

class DialogPage : public WizardPage {
  public:
    ~DialogPage() override;

    // Opens a fresh window and runs it modally; the code the window ended with.
    std::int16_t DoModal() final;

    // The window of the current showing; nullptr while the page is not shown.
    dialogs::ui::TemplateDialog* Window() const;

  protected:
    DialogPage(int templateId, const WizardServices& services);

    // Runs on each fresh window before it initialises: find the controls, connect their signals.
    virtual void BindControls(dialogs::ui::TemplateDialog& window) = 0;
    // The window's handlers. OnInitDialog runs once the window has come to the foreground, before
    // it shows; OnOK when Enter finds no default button (the platform's ends with IDOK); OnCancel
    // on Escape, the close box and "Exit" (the wizard ends).
    virtual void OnInitDialog() {}
    virtual void OnOK();
    virtual void OnCancel();
    // After the window's own painting; right is the width of the client area.
    virtual void OnPaint(QPainter& painter, int right);
    // Pages that take a file dropped onto them answer true and get the first local file dropped.
    virtual bool AcceptsDroppedFiles() const { return false; }
    virtual void OnDropFile(const QString& file);

    void EndDialog(int code);
    // The services' prompter, else message boxes owned by the window.
    platform::Prompter& Prompter();
    // The services' choosers, else Qt's over the window, the open-file chooser starting in the
    // folder of lastChosen.
    platform::Choosers& Choosers(std::string lastChosen = {});
    QWidget* Owner() const { return m_services.owner; }

  private:
    class PageWindow;

    int m_templateId;
    WizardServices m_services;
    PageWindow* m_window = nullptr;
    std::unique_ptr<platform::Prompter> m_ownPrompter;
    std::unique_ptr<platform::Choosers> m_ownChoosers;
};

}  // namespace wizard::ui
