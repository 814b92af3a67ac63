/*
 * Works out where the scaled picture lies on the page and paints it there. ComputeCanvasGeometry
 * is pure arithmetic, and ComposeCanvas feeds it the picture's pixel size and draws with the
 * result. The scaled size is truncated to whole pixels before the offsets are derived from it, so
 * the order of the steps affects the output.
 */
#include "wizard/ComposeCanvas.h"

#include "imaging/PageSize.h"

namespace wizard {

namespace {
// (100 − pos) × 0.01 × (extent + page) − extent, in this order, truncated.
std::int32_t Offset(std::int16_t pos, std::int16_t extent, int page) {
    // For a 480 pixel extent on a 240 pixel page, position 0 gives 720 - 480 = 240, position 50
    // gives 360 - 480 = -120 and position 100 gives -480.
    const double share = (100 - static_cast<double>(pos)) * 0.01;
    const double v = share * (static_cast<double>(extent) + page) - extent;
    return static_cast<std::int32_t>(v);
}
}  // namespace

CanvasGeometry ComputeCanvasGeometry(std::int32_t w, std::int32_t h, std::int16_t scale,
                                     std::int16_t horzPos, std::int16_t vertPos) {
    CanvasGeometry g;
    // Scale 200 gives 0.5, so a picture 960 wide becomes 480. The fallback to 100 also avoids
    // dividing by zero.
    g.f = static_cast<float>(100.0 / (scale > 0 ? scale : 100));
    g.sw = static_cast<std::int16_t>(static_cast<std::int32_t>(w * static_cast<double>(g.f)));
    g.sh = static_cast<std::int16_t>(static_cast<std::int32_t>(h * static_cast<double>(g.f)));
    g.x = Offset(horzPos, g.sw, imaging::kPageWidth);
    g.y = Offset(vertPos, g.sh, imaging::kPageHeight);
    return g;
}

void ComposeCanvas(platform::Surface& canvas, const imaging::CLoadedPicture& picture,
                   std::int16_t scale, std::int16_t horzPos, std::int16_t vertPos,
                   const platform::Surface* maskView) {
    const imaging::PixelSize size = picture.GetPixelSize(canvas);
    const CanvasGeometry g = ComputeCanvasGeometry(size.cx, size.cy, scale, horzPos, vertPos);
    // White goes down first because the picture may cover only part of the page. The mask comes
    // last, since AND keeps the picture under white mask pixels and blackens it under black ones.
    canvas.FillRect(0, 0, imaging::kPageWidth, imaging::kPageHeight, platform::Rgb(255, 255, 255));
    picture.DrawScaled(canvas, g.x, g.y, g.f);
    if (maskView != nullptr)
        canvas.AndBlt(0, 0, imaging::kPageWidth, imaging::kPageHeight, *maskView, 0, 0);
}

}  // namespace wizard
