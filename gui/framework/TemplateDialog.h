#pragma once
// A dialog window built from a dialog template, with the platform's dialog behaviour: OnInitDialog
// before the window shows, Enter to the focused push button or else to the default one (OnOK when
// there is none), the default frame on the button Enter would click, Escape and the close box to
// OnCancel, buttons 1 and 2 to OnOK and OnCancel, and DoModal returning the code given to
// EndDialog. The controls lie on a client area of the template's size; a window that would not
// fit the screen with its frame (large text, a small screen) shows the client area scrolled.
#include <QDialog>
#include <memory>

#include "gui/framework/DialogBuilder.h"

class QScrollArea;
class QPainter;

namespace dialogs::ui {

class TemplateDialog : public QDialog {
  public:
    // owner nullptr: the application's main window owns it (see SetMainWindow).
    explicit TemplateDialog(int templateId, QWidget* owner = nullptr);
    ~TemplateDialog() override;

    // Runs the window modally over its owner; the code given to EndDialog.
    int DoModal();
    void EndDialog(int code) { done(code); }

    // The client area: the template's controls, what the window paints and what it adds.
    QWidget* Client() const { return m_client; }
    // Gives the client area another size (a window that adds a panel) and fits the window again.
    void SetClientSize(const QSize& size);
    // The window's size for the screen: the client area's, or less when that does not fit the
    // screen's free area with the window's frame, the scroll bars then taking what is left.
    void FitToScreen();
    // How a client area of size client, whose controls and pictures take used of it (from its
    // top left), fits into room: whole when it fits; along a side where only blank margin would
    // be lost, cut down to room; otherwise scrolled, a scroll bar of extent bar taken from room.
    struct Fit {
        QSize size;
        bool scrollAcross = false;
        bool scrollDown = false;
    };
    static Fit FitClient(const QSize& client, const QSize& used, const QSize& room, int bar);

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

    // Paints the client area after its background; coordinates are the client area's.
    virtual void PaintClient(QPainter& painter) { (void)painter; }

    void accept() override { OnOK(); }
    void showEvent(QShowEvent* event) override;
    void reject() override { OnCancel(); }
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class ClientArea;
    void FocusFirstTabStop();
    void ShowDefaultFor(QWidget* focused);

    QScrollArea* m_area = nullptr;
    QWidget* m_client = nullptr;  // a ClientArea
    std::unique_ptr<DialogBuilder> m_builder;
};

}  // namespace dialogs::ui
