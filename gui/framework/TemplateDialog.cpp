#include "gui/framework/TemplateDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <span>
#include <vector>

namespace dialogs::ui {
namespace {

// A QPointer turns null by itself when the window is destroyed, so MainWindow() never returns a
// dangling pointer.
QPointer<QWidget>& MainWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

// The id must be one that FindDialogTemplate knows.
const DialogTemplate& TemplateOrFail(int templateId) {
    const DialogTemplate* found = FindDialogTemplate(templateId);
    Q_ASSERT(found != nullptr);
    return *found;
}

// A desktop panel along an edge, when the screen does not tell its free area: 48 pixels.
constexpr int kPanelPixels = 48;
// The frame a window manager adds, while the window has none yet to measure: a title bar and
// thin borders, in pixels of a desktop at the scale of ours.
constexpr int kTitlePixels = 32;
constexpr int kBorderPixels = 4;

}  // namespace

class TemplateDialog::ClientArea final : public QWidget {
  public:
    explicit ClientArea(TemplateDialog& dialog) : QWidget(nullptr), m_dialog(dialog) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_dialog.PaintClient(painter);
    }

  private:
    TemplateDialog& m_dialog;
};

TemplateDialog::TemplateDialog(int templateId, QWidget* owner)
    : QDialog(owner != nullptr ? owner : MainWindow()) {
    // A top-level window of its own (own task-bar button) with caption, system menu and
    // minimise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const DialogTemplate& dialogTemplate = TemplateOrFail(templateId);
    setWindowTitle(QString::fromUtf8(dialogTemplate.title.data(),
                                     static_cast<qsizetype>(dialogTemplate.title.size())));
    setFont(DialogBuilder::DialogFont());
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setWidgetResizable(false);
    m_client = new ClientArea(*this);
    m_builder = std::make_unique<DialogBuilder>(*m_client, dialogTemplate);
    m_area->setWidget(m_client);
    FitToScreen();
    if (auto* ok = m_builder->ControlAs<QPushButton>(kIdOk))
        connect(ok, &QPushButton::clicked, this, &TemplateDialog::accept);
    if (auto* cancel = m_builder->ControlAs<QPushButton>(kIdCancel))
        connect(cancel, &QPushButton::clicked, this, &TemplateDialog::reject);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == this)
            ShowDefaultFor(now);
    });
}

TemplateDialog::~TemplateDialog() = default;

int TemplateDialog::DoModal() {
    // An override that sets the focus itself returns false, so that its choice is kept.
    if (OnInitDialog())
        FocusFirstTabStop();
    return exec();
}

void TemplateDialog::SetClientSize(const QSize& size) {
    m_client->setFixedSize(size);
    FitToScreen();
}

void TemplateDialog::FitToScreen() {
    const QSize client = m_client->size();
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    QSize room = client;
    if (screen != nullptr) {
        const qreal ratio = screen->devicePixelRatio();
        QRect free = screen->availableGeometry();
        // A screen that reports no panel is given the room of one at the bottom.
        if (free == screen->geometry())
            free.setBottom(free.bottom() - static_cast<int>(kPanelPixels / ratio));
        QMargins frame;
        if (windowHandle() != nullptr)
            frame = windowHandle()->frameMargins();
        if (frame.isNull()) {
            const int border = kBorderPixels;
            frame = QMargins(border, kTitlePixels + border, border, border);
        }
        room = QSize(free.width() - frame.left() - frame.right(),
                     free.height() - frame.top() - frame.bottom());
    }
    const QRect used = m_client->childrenRect().united(QRect(0, 0, 1, 1));
    const Fit fit = FitClient(client, QSize(used.right() + 1, used.bottom() + 1), room,
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_area->setHorizontalScrollBarPolicy(fit.scrollAcross ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(fit.scrollDown ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    setFixedSize(fit.size);
    m_area->setGeometry(0, 0, fit.size.width(), fit.size.height());
}

TemplateDialog::Fit TemplateDialog::FitClient(const QSize& client, const QSize& used,
                                              const QSize& room, int bar) {
    // Beyond the last control a few pixels of margin stay.
    constexpr int kMargin = 6;
    const auto side = [](int whole, int taken, int space, bool& scrolled) {
        if (whole <= space)
            return whole;
        scrolled = std::min(whole, taken + kMargin) > space;
        return space;
    };
    Fit fit;
    int width = side(client.width(), used.width(), room.width(), fit.scrollAcross);
    int height = side(client.height(), used.height(), room.height(), fit.scrollDown);
    // A scroll bar takes its room from the other side, which may then have to scroll too.
    if (fit.scrollDown && !fit.scrollAcross) {
        width = side(client.width() + bar, used.width() + bar, room.width(), fit.scrollAcross);
        if (fit.scrollAcross)
            width = room.width();
    }
    if (fit.scrollAcross) {
        bool down = fit.scrollDown;
        height = side(client.height() + bar, used.height() + bar, room.height(), down);
        fit.scrollDown = down;
    }
    fit.size = QSize(width, height);
    return fit;
}

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Now the frame can be measured; the window keeps within the screen's free area.
    FitToScreen();
    if (QScreen* shown = screen()) {
        const QRect free = shown->availableGeometry();
        QRect frame = frameGeometry();
        if (!free.contains(frame)) {
            frame.moveLeft(std::clamp(frame.left(), free.left(),
                                      std::max(free.left(), free.right() - frame.width() + 1)));
            frame.moveTop(std::clamp(frame.top(), free.top(),
                                     std::max(free.top(), free.bottom() - frame.height() + 1)));
            move(frame.topLeft());
        }
    }
}

void TemplateDialog::SetMainWindow(QWidget* window) {
    MainWindowSlot() = window;
}

QWidget* TemplateDialog::MainWindow() {
    return MainWindowSlot().data();
}

void TemplateDialog::FocusFirstTabStop() {
    // The template's first tab stop: the stops added for the keyboard (a radio group, the crop
    // page's scroll bars) do not take the focus first.
    const std::span<const DialogControl> controls = m_builder->Template().controls;
    const std::vector<QWidget*>& widgets = m_builder->Controls();
    for (std::size_t i = 0; i < controls.size() && i < widgets.size(); ++i) {
        QWidget* control = widgets[i];
        if ((controls[i].styles & style::kTabStop) != 0 && !control->isHidden() &&
            control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TemplateDialog::ShowDefaultFor(QWidget* focused) {
    // The focused push button is the one Enter clicks, so it wears the default frame; elsewhere
    // the frame goes back to the template's default button, if there is one.
    auto* focusedButton = qobject_cast<QPushButton*>(focused);
    QPushButton* framed = focusedButton != nullptr ? focusedButton : m_builder->DefaultButton();
    for (QWidget* control : m_builder->Controls())
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setDefault(button == framed);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the numeric keypad arrives with KeypadModifier set, so it counts as
    // unmodified too.
    const bool plainKey =
        event->modifiers() == Qt::NoModifier ||
        (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plainKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        } else if (QPushButton* byDefault = m_builder->DefaultButton()) {
            // A disabled or hidden default button swallows Enter: nothing is clicked, and OnOK is
            // not called in its place.
            if (byDefault->isEnabled() && byDefault->isVisible())
                byDefault->click();
        } else {
            OnOK();
        }
        return;
    }
    if (plainKey && event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    // Keys not handled above, including Enter or Escape with a modifier, go to Qt's own handling.
    QDialog::keyPressEvent(event);
}

}  // namespace dialogs::ui
