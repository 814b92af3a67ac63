/*
 * Lays a child widget over an area so that accessibility tools find a named graphic there, and
 * frames it while it holds the focus.
 */
#include "gui/framework/PaintedPicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace dialogs::ui {
namespace {

QAccessibleInterface* GraphicFactory(const QString&, QObject* object) {
    // Qt asks its factories about objects of other classes too; nullptr leaves those to the rest.
    if (auto* picture = dynamic_cast<PaintedPicture*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

// The static's initialiser runs once per process, so later pictures don't install the factory
// again.
void InstallGraphicFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(GraphicFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

PaintedPicture::PaintedPicture(QWidget& parent, const QRect& area, const QString& name)
    : QWidget(&parent) {
    InstallGraphicFactory();
    setGeometry(area);
    setAccessibleName(name);
    setFocusPolicy(Qt::NoFocus);
    TakeMouse(false);
    show();
}

void PaintedPicture::Describe(const QString& description) {
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

void PaintedPicture::TakeMouse(bool take) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !take);
}

void PaintedPicture::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    // Some styles draw no focus frame of their own; a dotted one shows in any.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen puts the right and bottom lines at x + width and y + height, so a 40×20
    // widget needs a 39×19 rectangle to keep them inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace dialogs::ui
