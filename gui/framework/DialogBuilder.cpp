#include "gui/framework/DialogBuilder.h"

#include <qdrawutil.h>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>

#include <algorithm>

#include "gui/framework/AccessibleNames.h"
#include "gui/framework/QtListModel.h"

namespace dialogs::ui {
namespace {

// The average letter width of 8-point "MS Sans Serif", the base unit being 6 pixels.
constexpr double kBaseLetterWidth = 5.8;
// In percent of the face's normal width; both DialogFont and FitCaption use it to keep letters
// readable.
constexpr int kNarrowestStretch = 75;

// The length is passed along, so the caption need not end in a null character.
QString Caption(const DialogControl& control) {
    return QString::fromUtf8(control.caption.data(),
                             static_cast<qsizetype>(control.caption.size()));
}

// True when at least one of the given bits is set, so a caller can ask for several styles at once.
bool Has(const DialogControl& control, std::uint32_t styleBits) {
    return (control.styles & styleBits) != 0;
}

// A static text with the platform's edges: a sunken client edge, and around it a raised frame.
class EdgedLabel final : public QLabel {
  public:
    EdgedLabel(const QString& text, QWidget* parent, bool raisedFrame)
        : QLabel(text, parent), m_raisedFrame(raisedFrame) {
        // Keeps the text clear of the painted edges: 3 + 2 = 5 pixels with the raised frame, 2
        // without it.
        const int margin = raisedFrame ? kFrame + kEdge : kEdge;
        setContentsMargins(margin, margin, margin, margin);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // The label paints first, so that the edges drawn afterwards stay on top of its background
        // and text.
        QLabel::paintEvent(event);
        QPainter painter(this);
        QRect edge = rect();
        if (m_raisedFrame) {
            qDrawWinPanel(&painter, edge, palette(), false);
            // Moves inward past the frame, so the sunken edge lands inside the raised one instead
            // of over it.
            edge.adjust(kFrame, kFrame, -kFrame, -kFrame);
        }
        qDrawWinPanel(&painter, edge, palette(), true);
    }

  private:
    static constexpr int kEdge = 2;   // the client edge
    static constexpr int kFrame = 3;  // the dialog frame: a raised edge and a strip of face
    bool m_raisedFrame;
};

Qt::Alignment StaticAlignment(const DialogControl& control) {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (Has(control, style::kAlignCenter))
        horizontal = Qt::AlignHCenter;
    // Tested after centring, so right alignment wins when a control carries both styles.
    if (Has(control, style::kAlignRight))
        horizontal = Qt::AlignRight;
    return horizontal | (Has(control, style::kCenterVertical) ? Qt::AlignVCenter : Qt::AlignTop);
}

QWidget* CreateStatic(const DialogControl& control, QWidget& parent) {
    QLabel* label = nullptr;
    if (Has(control, style::kClientEdge | style::kDialogFrame)) {
        label = new EdgedLabel(Caption(control), &parent, Has(control, style::kDialogFrame));
        // A panel covers what lies beneath it.
        label->setAutoFillBackground(true);
    } else {
        label = new QLabel(Caption(control), &parent);
    }
    // Without this Qt guesses the format, and a caption that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(StaticAlignment(control));
    label->setMargin(0);
    label->setIndent(0);
    return label;
}

QWidget* CreatePicture(const DialogControl& control, QWidget& parent) {
    auto* label = new QLabel(&parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QPixmap bitmap = DialogBuilder::LoadBitmapResource(control.bitmap);
    // A bitmap that fails to load leaves an empty label, which keeps the rectangle from the
    // template.
    if (!bitmap.isNull())
        label->setPixmap(bitmap);
    return label;
}

// A single-selection list box: a click or a key selects an entry and nothing takes the selection
// away, neither a click on the blank area below the entries nor a Ctrl-click.
// The focused list shows a dotted frame on its current entry (or, empty, along its inside), as
// the platform's list boxes do, whatever the style draws.
class SingleSelectionList final : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        if (!hasFocus())
            return;
        QListWidgetItem* current = currentItem();
        const QRect frame = current != nullptr ? visualItemRect(current)
                                               : viewport()->rect().adjusted(1, 1, -1, -1);
        QPainter painter(viewport());
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        viewport()->update();
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        // An invalid index means the blank area below the entries.
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        // Events the base class ignores stay ignored. Any other answer, such as the deselection a
        // Ctrl-click asks for, becomes a plain selection of the entry under the index.
        return QListWidget::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
                   ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect;
    }
};

QWidget* CreateListBox(const DialogControl& control, QWidget& parent) {
    auto* list = new SingleSelectionList(&parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (Has(control, style::kDisableNoScroll)) {
        // Always shown, and disabled while there is nothing to scroll.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setEnabled(false);
        // The bar is also the context object, so the connection ends with it and the lambda cannot
        // run on a deleted bar.
        QObject::connect(bar, &QScrollBar::rangeChanged, bar,
                         [bar](int lower, int upper) { bar->setEnabled(upper > lower); });
    } else {
        list->setVerticalScrollBarPolicy(Has(control, style::kVScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    }
    if (!Has(control, style::kBorder))
        list->setFrameShape(QFrame::NoFrame);
    return list;
}

QWidget* CreateSlider(const DialogControl& control, QWidget& parent) {
    const bool vertical = Has(control, style::kVertical);
    auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, &parent);
    // The platform's trackbar: 0 .. 100, a page is a fifth of it, the minimum at the top.
    slider->setRange(0, 100);
    slider->setPageStep(20);
    slider->setSingleStep(1);
    slider->setTickPosition(Has(control, style::kNoTicks) ? QSlider::NoTicks
                            : vertical                    ? QSlider::TicksRight
                                                          : QSlider::TicksBelow);
    // Qt puts the minimum of a vertical slider at the bottom. The first call flips the picture and
    // the second flips the keys and the wheel to match, so that moving down raises the value.
    if (vertical) {
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
    }
    return slider;
}

QWidget* CreateProgressBar(const DialogControl& control, QWidget& parent) {
    auto* bar = new QProgressBar(&parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    if (Has(control, style::kVertical))
        bar->setOrientation(Qt::Vertical);
    return bar;
}

// Measures against the widget's current size and font, so the geometry must be set before the
// call. Kinds without a caption of their own count as fitting.
bool CaptionFits(QWidget& control) {
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (label->text().isEmpty())
            return true;
        // Labels wrap, so width alone says nothing: the text fits when its wrapped height at this
        // width stays within the rectangle.
        return label->heightForWidth(label->width()) <= label->height();
    }
    // Must come before the general button test, since a push button is a QAbstractButton too and
    // would be judged there by its size hint, which includes the style's padding. Here 4 pixels
    // beyond the text are enough.
    if (auto* button = qobject_cast<QPushButton*>(&control))
        return QFontMetrics(button->font()).horizontalAdvance(button->text()) + 4 <=
               button->width();
    // Radio buttons and check boxes: the size hint counts the indicator and its gap as well as the
    // text.
    if (auto* option = qobject_cast<QAbstractButton*>(&control))
        return option->sizeHint().width() <= option->width();
    return true;
}

// A caption that the face draws wider than the template's font would is narrowed until it fits
// its rectangle, rather than cut off.
void FitCaption(QWidget& control) {
    QFont font = control.font();
    // A stretch of 0 means the font sets none, which is taken as the normal 100.
    int stretch = font.stretch() > 0 ? font.stretch() : 100;
    // Each round narrows by 2 and measures again. Starting from 100, the last value tried is 74,
    // because 76 still passes the test; a caption that is too wide even then stays as it is.
    while (!CaptionFits(control) && stretch > kNarrowestStretch) {
        stretch -= 2;
        font.setStretch(stretch);
        control.setFont(font);
    }
}

}  // namespace

DialogBuilder::DialogBuilder(QWidget& window, const DialogTemplate& dialogTemplate)
    : m_window(window), m_template(dialogTemplate) {
    m_window.setWindowTitle(QString::fromUtf8(dialogTemplate.title.data(),
                                              static_cast<qsizetype>(dialogTemplate.title.size())));
    m_window.setFont(DialogFont());
    m_window.setFixedSize(PixelSize(dialogTemplate));
    for (const DialogControl& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control);
        widget->setGeometry(PixelRect(control));
        FitCaption(*widget);
        if (control.kind == ControlKind::Picture) {
            auto* picture = qobject_cast<QLabel*>(widget);
            if (!picture->pixmap().isNull())
                widget->resize(picture->pixmap().size());
        }
        // A scroll bar is a tab stop too, so the keyboard reaches what it moves.
        if (control.kind != ControlKind::StaticText && control.kind != ControlKind::Picture)
            widget->setFocusPolicy(Has(control, style::kTabStop) ||
                                           control.kind == ControlKind::ScrollBar
                                       ? Qt::StrongFocus
                                       : Qt::ClickFocus);
        widget->setVisible(!Has(control, style::kHidden));
        m_controls.push_back(widget);
        if (control.id != kNoId)
            m_controlsById.emplace(control.id, widget);
    }
    // Later controls paint over earlier ones, as siblings that do not clip each other end up;
    // a progress bar redraws itself at every step, so it shows above the panel it lies in.
    for (QWidget* control : m_controls)
        if (qobject_cast<QProgressBar*>(control) != nullptr)
            control->raise();
    for (QButtonGroup* group : m_window.findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly))
        MakeOneTabStop(*group);
    NameControls(dialogTemplate, m_controls);
}

void DialogBuilder::MakeOneTabStop(QButtonGroup& group) {
    // Tab reaches a radio group once, at its checked button (the first while none is); the
    // arrow keys move within it. Its place in the tab order is the template's.
    const auto follow = [&group] {
        QAbstractButton* stop = group.checkedButton();
        if (stop == nullptr && !group.buttons().isEmpty())
            stop = group.buttons().front();
        for (QAbstractButton* button : group.buttons())
            button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    follow();
    QObject::connect(&group, &QButtonGroup::buttonToggled, &group, follow);
}

// Frees the list models; the widgets are left to the window, their Qt parent.
DialogBuilder::~DialogBuilder() = default;

QWidget* DialogBuilder::CreateControl(const DialogControl& control) {
    switch (control.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(Caption(control), &m_window);
            // Enter is the dialog's to route: to the focused button, else to the default one.
            button->setAutoDefault(false);
            // If several buttons carry the style, the last one in the template ends up as the
            // default.
            if (Has(control, style::kDefaultButton)) {
                button->setDefault(true);
                m_defaultButton = button;
            }
            return button;
        }
        case ControlKind::StaticText:
            return CreateStatic(control, m_window);
        case ControlKind::Picture:
            return CreatePicture(control, m_window);
        case ControlKind::ListBox: {
            QWidget* list = CreateListBox(control, m_window);
            // The model wraps the widget just made and is what List returns. The cast holds
            // because CreateListBox makes a subclass of QListWidget.
            m_lists.emplace(control.id, std::make_unique<platform::ui::QtListModel>(
                                            *static_cast<QListWidget*>(list)));
            return list;
        }
        case ControlKind::EditBox: {
            auto* edit = new QLineEdit(&m_window);
            edit->setFrame(Has(control, style::kBorder));
            return edit;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(Caption(control), &m_window);
            // A group starts at a radio button with the group style, or at the first one of all,
            // and takes in those that follow. With the style on the first and fourth of five, the
            // groups hold three and two. Without them Qt would let only one radio button in the
            // whole window be checked.
            if (Has(control, style::kGroup) || m_radioGroup == nullptr)
                m_radioGroup = new QButtonGroup(&m_window);
            m_radioGroup->addButton(radio);
            return radio;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(Caption(control), &m_window);
        case ControlKind::ProgressBar:
            return CreateProgressBar(control, m_window);
        case ControlKind::ScrollBar:
            return new QScrollBar(Has(control, style::kVertical) ? Qt::Vertical : Qt::Horizontal,
                                  &m_window);
        case ControlKind::Trackbar:
            return CreateSlider(control, m_window);
    }
    // A kind that matches no case gets a blank widget, so the constructor has something to place
    // and never handles a null pointer.
    return new QWidget(&m_window);
}

// Null for an id the template does not have, so callers must check or be sure of the id.
QWidget* DialogBuilder::Control(int id) const {
    const auto found = m_controlsById.find(id);
    return found == m_controlsById.end() ? nullptr : found->second;
}

platform::ui::QtListModel* DialogBuilder::List(int id) const {
    const auto found = m_lists.find(id);
    return found == m_lists.end() ? nullptr : found->second.get();
}

QFont DialogBuilder::DialogFont() {
    // Worked out on the first call and reused. Font metrics need a running QApplication, so that
    // call must not come earlier.
    static const QFont font = [] {
        QFont chosen;
        // Families in order of preference; the style hint lets Qt pick another sans serif face
        // when none is installed.
        chosen.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        chosen.setStyleHint(QFont::SansSerif);
        // 8 points at the 96 DPI the dialog units assume, so text and rectangles scale together.
        chosen.setPixelSize(11);
        // Narrow a wider face to the base unit's letter width, so captions wrap as designed.
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The mean over the 52 letters of both cases.
        const double average = QFontMetricsF(chosen).horizontalAdvance(letters) / 52.0;
        // An average of 6.4 pixels gives 100 * 5.8 / 6.4 = 90 percent after truncation; one of 8
        // would give 72 and is held at 75. A face that is already narrow enough is not widened.
        if (average > kBaseLetterWidth)
            chosen.setStretch(
                std::max(kNarrowestStretch, static_cast<int>(100.0 * kBaseLetterWidth / average)));
        return chosen;
    }();
    return font;
}

QRect DialogBuilder::PixelRect(const DialogControl& control) {
    return {DialogUnitsToPixelsX(control.x), DialogUnitsToPixelsY(control.y),
            DialogUnitsToPixelsX(control.cx), DialogUnitsToPixelsY(control.cy)};
}

QSize DialogBuilder::PixelSize(const DialogTemplate& dialogTemplate) {
    return {DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy)};
}

// The id picks the embedded file: 7 reads ":/intro7.bmp". An id with no such file yields a null
// pixmap, which CreatePicture and the constructor both test for.
QPixmap DialogBuilder::LoadBitmapResource(int id) {
    return QPixmap(QStringLiteral(":/intro%1.bmp").arg(id));
}

QIcon DialogBuilder::LoadAppIcon() {
    return QIcon(QStringLiteral(":/paltrune.ico"));
}

}  // namespace dialogs::ui
