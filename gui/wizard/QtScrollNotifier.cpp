#include "gui/wizard/QtScrollNotifier.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include "wizard/ScrollRule.h"

namespace wizard::ui {
namespace {

int CodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return kScrollLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return kScrollLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return kScrollPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return kScrollPageDown;
        case QAbstractSlider::SliderToMinimum:
            return kScrollTop;
        case QAbstractSlider::SliderToMaximum:
            return kScrollBottom;
        default:
            return kScrollThumbTrack;
    }
}

// The platform's keys of scroll bars and trackbars, the same for either orientation: left and up
// step towards the minimum, right and down towards the maximum.
QAbstractSlider::SliderAction ActionOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_PageDown:
            return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return QAbstractSlider::SliderNoAction;
    }
}

}  // namespace

QtScrollNotifier::QtScrollNotifier(QAbstractSlider& slider, Moves moves, Handler handler)
    : QObject(&slider), m_slider(slider), m_moves(moves), m_handler(std::move(handler)) {
    connect(&slider, &QAbstractSlider::actionTriggered, this, &QtScrollNotifier::OnAction);
    connect(&slider, &QAbstractSlider::sliderReleased, this, &QtScrollNotifier::OnSliderReleased);
    slider.installEventFilter(this);
    // Its "Scroll here" would move the bar past the handler, and no end code follows a menu.
    slider.setContextMenuPolicy(Qt::NoContextMenu);
}

void QtScrollNotifier::OnWheel(const QWheelEvent& wheel) {
    const QPoint angle = wheel.angleDelta();
    // Away from the user (up) steps towards the minimum.
    m_wheelAngle += angle.y() != 0 ? angle.y() : angle.x();
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    bool stepped = false;
    for (; m_wheelAngle >= kNotch; m_wheelAngle -= kNotch, stepped = true)
        m_slider.triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (; m_wheelAngle <= -kNotch; m_wheelAngle += kNotch, stepped = true)
        m_slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (stepped)
        EndScroll();
}

void QtScrollNotifier::OnAction(int action) {
    m_scrolling = true;
    // Here the slider position is where the action would put it; the value is still the old one.
    m_handler(CodeOf(action), m_slider.sliderPosition());
    if (m_moves == Moves::ByHandler)
        m_slider.setSliderPosition(m_slider.value());
}

void QtScrollNotifier::OnSliderReleased() {
    m_handler(kScrollThumbPosition, m_slider.sliderPosition());
    EndScroll();
}

void QtScrollNotifier::EndScroll() {
    m_scrolling = false;
    m_handler(kScrollEnd, m_slider.sliderPosition());
}

bool QtScrollNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_slider && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QAbstractSlider::SliderAction action = ActionOfKey(key->key());
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && action != QAbstractSlider::SliderNoAction) {
            m_slider.triggerAction(action);
            return true;
        }
    }
    if (watched == &m_slider && event->type() == QEvent::Wheel) {
        OnWheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == &m_slider && m_scrolling) {
        const bool keyUp =
            event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        // A thumb let go ends through sliderReleased, after its thumb position.
        const bool buttonUp =
            event->type() == QEvent::MouseButtonRelease && !m_slider.isSliderDown();
        if (keyUp || buttonUp)
            EndScroll();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace wizard::ui
