#pragma once
// The platform's scroll notifications from a Qt scroll bar or slider: every action as its code
// (line, page, top and bottom steps; thumb track while the thumb moves), the thumb position when
// the thumb is let go, and the end code when the key or the mouse button that scrolled is
// released. The wheel gives one line step per notch, then the end code; there is no context menu.
// A platform scroll bar moves only where its handler puts it, a trackbar moves itself.
#include <QObject>
#include <functional>

class QAbstractSlider;
class QWheelEvent;

namespace wizard::ui {

class QtScrollNotifier final : public QObject {
  public:
    enum class Moves {
        Itself,     // a trackbar: the slider keeps the position each action gives it
        ByHandler,  // a scroll bar: only the handler's setValue moves it
    };
    // code is a wizard::ScrollCode; thumb the slider position the notification carries.
    using Handler = std::function<void(int code, int thumb)>;

    QtScrollNotifier(QAbstractSlider& slider, Moves moves, Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnAction(int action);
    void OnSliderReleased();
    void EndScroll();
    void OnWheel(const QWheelEvent& wheel);

    QAbstractSlider& m_slider;
    Moves m_moves;
    Handler m_handler;
    bool m_scrolling = false;  // an action since the last end notification
    int m_wheelAngle = 0;      // turned but not yet a whole notch, in eighths of a degree
};

}  // namespace wizard::ui
