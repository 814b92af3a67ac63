#pragma once
// A dialog window built from a dialog template, with the platform's dialog behaviour: OnInitDialog
// before the window shows, Enter to the focused push button or else to the default one (OnOK when
// there is none), the default frame on the button Enter would click, Escape and the close box to
// OnCancel, buttons 1 and 2 to OnOK and OnCancel, and DoModal returning the code given to
// EndDialog.
#include <QDialog>
#include <memory>

#include "gui/framework/DialogBuilder.h"

namespace dialogs::ui {

class TemplateDialog : public QDialog {
  public:
    // owner nullptr: the application's main window owns it (see SetMainWindow).
    explicit TemplateDialog(int templateId, QWidget* owner = nullptr);
    ~TemplateDialog() override;

    // Runs the window modally over its owner; the code given to EndDialog.
    int DoModal();
    void EndDialog(int code) { done(code); }

    QWidget* Control(int id) const { return m_builder->Control(id); }
    template <class T>
    T* ControlAs(int id) const {
        return m_builder->ControlAs<T>(id);
    }
    platform::ui::QtListModel* List(int id) const { return m_builder->List(id); }
    const DialogBuilder& Builder() const { return *m_builder; }

    // The window that owns windows created without an owner (the library window while it runs).
    static void SetMainWindow(QWidget* window);
    static QWidget* MainWindow();

  protected:
    // Runs before the window shows. True gives the focus to the first tab stop.
    virtual bool OnInitDialog() { return true; }
    // What the wizard pages' initialisation does first: the page comes to the foreground.
    void BringToForeground() {
        raise();
        activateWindow();
    }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FocusFirstTabStop();
    void ShowDefaultFor(QWidget* focused);

    std::unique_ptr<DialogBuilder> m_builder;
};

}  // namespace dialogs::ui
