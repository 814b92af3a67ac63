#include "gui/framework/SurfacePainter.h"

#include <QPainter>
#include <algorithm>

namespace platform::ui {

namespace {

// The block must lie inside the surface.
QImage BlockToImage(const Surface& surface, int sx, int sy, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const Color* source = surface.Row(sy + y) + sx;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            target[x] =
                qRgb(static_cast<int>(RedOf(source[x])), static_cast<int>(GreenOf(source[x])),
                     static_cast<int>(BlueOf(source[x])));
    }
    return image;
}

}  // namespace

QImage SurfaceToImage(const Surface& surface) {
    if (surface.IsEmpty())
        return {};
    return BlockToImage(surface, 0, 0, surface.Width(), surface.Height());
}

void PaintSurface(QPainter& painter, int dx, int dy, const Surface& surface, int sx, int sy,
                  int width, int height) {
    // Clip the block to the surface, moving the destination with it.
    if (sx < 0) {
        dx -= sx;
        width += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        height += sy;
        sy = 0;
    }
    width = std::min(width, surface.Width() - sx);
    height = std::min(height, surface.Height() - sy);
    if (width <= 0 || height <= 0)
        return;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // 0x00BBGGRR in memory is R, G, B, X: the surface's own pixels, wrapped rather than copied.
    const QImage block(reinterpret_cast<const uchar*>(surface.Row(sy) + sx), width, height,
                       static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGBX8888);
    painter.drawImage(QPoint(dx, dy), block);
#else
    painter.drawImage(QPoint(dx, dy), BlockToImage(surface, sx, sy, width, height));
#endif
}

}  // namespace platform::ui
