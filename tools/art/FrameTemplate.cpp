/*
 * Paints a page whose mask starts black, so the layout covers the picture except where PaintWindow
 * opens it. Page 1 gets a short window above a ruled list; any other number, 99 included, gets the
 * tall one.
 */
#include "tools/art/FrameTemplate.h"

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"

namespace art {
namespace {

using platform::Rgb;

constexpr double kW = imaging::kPageWidth, kH = imaging::kPageHeight;
const Color kInk = Rgb(70, 48, 30);
const Color kMount = Rgb(242, 234, 216);

// The window the picture shows in: a thin dark bevel and a soft shadow on the mount.
void PaintWindow(PageArt& p, const Box& window) {
    // Shadow, bevel and window face go from largest to smallest, each covering the middle of the
    // one before; the mask then opens the same box.
    FillSoftRect(p.layout, window.Inset(-3), 3, 3.0, Rgb(120, 100, 80), 0.35);
    FillRoundRect(p.layout, window.Inset(-1.5), 2, Rgb(96, 72, 50));
    FillRoundRect(p.layout, window, 1, Rgb(200, 190, 170));
    FillSoftRect(p.mask, window, 1, 0.8, kWhite);
}

void PaintButtons(PageArt& p) {
    const Glyph glyphs[4] = {Glyph::Back, Glyph::Home, Glyph::Picture, Glyph::Gear};
    for (int i = 0; i < 4; ++i) {
        // Centres 36, 92, 148 and 204, the middles of the boxes in kFourButtons.
        const double cx = 36 + 56 * i;
        FillCircle(p.layout, cx, 274, 13, Rgb(150, 118, 86));
        // Smaller and one pixel higher, so the darker disc shows as a rim along the bottom.
        FillCircle(p.layout, cx, 273, 12, Rgb(226, 210, 184));
        DrawGlyph(p.layout, glyphs[i], cx, 273, 7, kInk);
    }
}

}  // namespace

PageArt PaintFramePage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kBlack)};
    FillBrushedGradient(p.layout, kMount, Rgb(232, 222, 200), 131);
    // A wooden rim round the mount.
    StrokeRoundRect(p.layout, {0, 0, kW, kH}, 0, 4.0, Rgb(120, 84, 52));
    StrokeRoundRect(p.layout, {4, 4, kW - 4, kH - 4}, 0, 1.0, Rgb(200, 170, 130));
    p.layout.FillRect(18, 33, 222, 34, Rgb(190, 172, 146));
    if (page == 1) {
        PaintWindow(p, {18, 40, 222, 150});
        // Rules at 181, 204 and 227: the list's top of 158 plus multiples of its rowheight=23.
        for (int i = 1; i < 4; ++i)
            p.layout.FillRect(22, 158 + 23 * i, 218, 159 + 23 * i, Rgb(214, 200, 176));
    } else {
        PaintWindow(p, {18, 40, 222, 214});
    }
    PaintButtons(p);
    return p;
}

}  // namespace art
