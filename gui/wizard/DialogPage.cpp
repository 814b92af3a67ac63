/*
 * Runs a wizard page as a modal window that lives for one DoModal call, while the page object
 * remains and can be shown again. PageWindow receives the window's events and passes them to the
 * page's virtual methods, so a page overrides those without deriving from the window class.
 * DoModal sets m_window before BindControls, because the page's methods and EndDialog reach the
 * window through it.
 */
#include "gui/wizard/DialogPage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <optional>

#include "gui/framework/QtChoosers.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/TemplateDialog.h"

namespace wizard::ui {
namespace {

// The first local file of a drag, or nothing.
std::optional<QString> DraggedLocalFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    // Links that are not local are passed over, and of several files only the first is taken.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

}  // namespace

class DialogPage::PageWindow final : public dialogs::ui::TemplateDialog {
  public:
    PageWindow(DialogPage& page, int templateId)
        : TemplateDialog(templateId, page.Owner()), m_page(page) {
        // Qt sends drag and drop events only to widgets that accept drops, so on other pages the
        // handlers below stay idle.
        setAcceptDrops(page.AcceptsDroppedFiles());
    }

  protected:
    bool OnInitDialog() override {
        BringToForeground();
        m_page.OnInitDialog();
        return true;
    }
    void OnOK() override { m_page.OnOK(); }
    void OnCancel() override { m_page.OnCancel(); }

    void PaintClient(QPainter& painter) override { m_page.OnPaint(painter, Client()->width()); }

    void dragEnterEvent(QDragEnterEvent* event) override {
        // Leaving the event unaccepted refuses the drag, and the pointer shows that nothing can be
        // dropped.
        if (DraggedLocalFile(event->mimeData()))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (DraggedLocalFile(event->mimeData()))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        const std::optional<QString> file = DraggedLocalFile(event->mimeData());
        if (!file)
            return;
        event->acceptProposedAction();
        m_page.OnDropFile(*file);
    }

  private:
    DialogPage& m_page;
};

DialogPage::DialogPage(int templateId, const WizardServices& services)
    : m_templateId(templateId), m_services(services) {}

DialogPage::~DialogPage() = default;

std::int16_t DialogPage::DoModal() {
    // The window is a local object, so pointers to its controls that a page stored in BindControls
    // are dead once this method returns.
    PageWindow window(*this, m_templateId);
    m_window = &window;
    BindControls(window);
    const int code = window.DoModal();
    // What was made over this window goes with it.
    m_ownPrompter.reset();
    m_ownChoosers.reset();
    // From here until the next DoModal there is no window, so EndDialog must not be called.
    m_window = nullptr;
    return static_cast<std::int16_t>(code);
}

dialogs::ui::TemplateDialog* DialogPage::Window() const {
    return m_window;
}

void DialogPage::OnOK() {
    EndDialog(dialogs::kIdOk);
}

void DialogPage::OnCancel() {
    EndDialog(StepQuit);
}

void DialogPage::OnPaint(QPainter&, int) {}

void DialogPage::OnDropFile(const QString&) {}

void DialogPage::EndDialog(int code) {
    m_window->EndDialog(code);
}

platform::Prompter& DialogPage::Prompter() {
    if (m_services.prompter != nullptr)
        return *m_services.prompter;
    // Made at the first message and kept for the rest of this showing; DoModal discards it, as it
    // is tied to this window.
    if (m_ownPrompter == nullptr)
        m_ownPrompter = std::make_unique<platform::ui::QtPrompter>(m_window);
    return *m_ownPrompter;
}

platform::Choosers& DialogPage::Choosers(std::string lastChosen) {
    if (m_services.choosers != nullptr) {
        m_services.choosers->StartAt(lastChosen);
        return *m_services.choosers;
    }
    // Each call replaces the previous object, so a reference returned earlier is no longer valid.
    // A chooser from the services is told the new start instead and stays with its owner.
    m_ownChoosers = std::make_unique<platform::ui::QtChoosers>(m_window, std::move(lastChosen));
    return *m_ownChoosers;
}

}  // namespace wizard::ui
