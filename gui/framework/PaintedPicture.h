#pragma once
// A picture the window paints itself (a preview, the canvas, a swatch), as a screen reader sees
// it: a graphic with a name and a description of what it shows, lying over the painted area. It
// paints nothing but, while it has the focus, a focus frame along its edge; it lets the mouse
// through unless it is told to take it.
#include <QString>
#include <QWidget>

namespace dialogs::ui {

class PaintedPicture : public QWidget {
  public:
    PaintedPicture(QWidget& parent, const QRect& area, const QString& name);

    // Sets the description, telling a screen reader when it changes.
    void Describe(const QString& description);
    // Takes the mouse and the wheel instead of letting them through to the window.
    void TakeMouse(bool take);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dialogs::ui
