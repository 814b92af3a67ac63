#pragma once
// Painting drawing surfaces on widgets.
#include <QImage>

#include "platform/Surface.h"

class QPainter;

namespace platform::ui {

// The surface as an opaque 32-bit image, pixel for pixel (an empty surface gives a null image).
QImage SurfaceToImage(const Surface& surface);

// Block copy onto a painter: the width × height block of the surface from (sx, sy) to (dx, dy),
// unscaled. Parts of the block outside the surface leave the painter's pixels as they are.
void PaintSurface(QPainter& painter, int dx, int dy, const Surface& surface, int sx, int sy,
                  int width, int height);

}  // namespace platform::ui
