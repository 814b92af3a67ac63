/*
 * Paints a page as a layout and a mask that starts white, so the picture shows everywhere until a
 * band lets only a quarter through and the dock blocks it. Page 1 gets the small clock band and
 * the list band; any other number, 99 included, gets the large clock. The bands enclose the boxes
 * given in ClockfacePageText, so the two must change together.
 */
#include "tools/art/ClockfaceTemplate.h"

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"

namespace art {
namespace {

using platform::Rgb;

constexpr double kW = imaging::kPageWidth, kH = imaging::kPageHeight;
const Color kInk = Rgb(255, 255, 255);
const Color kBand = Rgb(10, 14, 22);

// A dark band the picture shows through at a quarter, dark enough for white text.
void Band(PageArt& p, const Box& box, double radius) {
    FillRoundRect(p.layout, box, radius, kBand);
    FillSoftRect(p.mask, box, radius, 1.5, MaskLevel(0.25));
}

void PaintDock(PageArt& p) {
    FillGradientRoundRect(p.layout, {0, 262, kW, kH}, 0, Rgb(30, 34, 44), Rgb(8, 10, 16));
    // Reaching 4 pixels past the left, right and bottom edges pushes the feather off the page
    // there, leaving only the top edge at 262 soft.
    FillSoftRect(p.mask, {-4, 262, kW + 4, kH + 4}, 0, 1.0, kBlack);
    const Glyph glyphs[3] = {Glyph::Clock, Glyph::Home, Glyph::Gear};
    for (int i = 0; i < 3; ++i) {
        // Centres 40, 120 and 200, the middles of the boxes in kThreeButtons.
        const double cx = 40 + 80 * i;
        StrokeRoundRect(p.layout, {cx - 22, 267, cx + 22, 289}, 11, 1.2, Rgb(120, 130, 150));
        DrawGlyph(p.layout, glyphs[i], cx, 278, 7, kInk);
    }
}

}  // namespace

PageArt PaintClockfacePage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kWhite)};
    FillBrushedGradient(p.layout, Rgb(40, 48, 64), Rgb(20, 24, 34), 141);
    if (page == 1) {
        Band(p, {6, 8, 234, 76}, 12);
        Band(p, {10, 146, 230, 258}, 12);
        // Rules at 172, 194, 216 and 238, spaced like the list's rowheight=22.
        for (int i = 1; i < 5; ++i)
            p.layout.FillRect(20, 150 + 22 * i, 220, 151 + 22 * i, Rgb(60, 66, 84));
    } else {
        Band(p, {6, 8, 234, 104}, 14);
        Band(p, {10, 188, 230, 258}, 12);
        // Ticks of a clock face along the big band's lower edge.
        for (int i = 0; i < 13; ++i)
            p.layout.FillRect(20 + 16 * i, 96, 21 + 16 * i, i % 3 == 0 ? 101 : 99,
                              Rgb(150, 160, 180));
    }
    PaintDock(p);
    return p;
}

}  // namespace art
