/*
 * Paints a starry page whose mask starts black and is opened by PaintSky between the title line
 * and the buttons, by the share the page asks for. PaintSky has to run first, since its gradient
 * covers the whole layout; the moon, buttons and page-specific marks go on top. Page 1 gets the
 * clock ring and list rules, any other number the menu marks.
 */
#include "tools/art/NightfallTemplate.h"

#include <cmath>

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"
#include "tools/art/Random.h"

namespace art {
namespace {

using platform::Rgb;

constexpr double kW = imaging::kPageWidth;
const Color kInk = Rgb(236, 238, 255);
const Color kMoon = Rgb(250, 236, 190);

void PaintSky(PageArt& p, unsigned seed, double share) {
    FillBrushedGradient(p.layout, Rgb(6, 10, 30), Rgb(16, 18, 44), seed);
    // Seeding per call gives every page the same stars; adding or removing a draw in the loop
    // would shift all the stars after it.
    Random random(seed);
    for (int i = 0; i < 60; ++i) {
        // One draw a statement, so the order is fixed on every compiler.
        const double x = random.Range(0, kW);
        const double y = random.Range(0, 250);
        const double r = random.Range(0.5, 1.4);
        const double alpha = random.Range(0.35, 0.75);
        FillCircle(p.layout, x, y, r, kWhite, alpha);
    }
    // The picture as if seen at night: a third of it through the veil.
    FillSoftRect(p.mask, {-20, 30, kW + 20, 254}, 0, 3.0, MaskLevel(share));
}

void PaintMoonTitle(PageArt& p) {
    FillCircle(p.layout, 216, 15, 9, kMoon);
    // A second disc in a night-sky colour, shifted right and up, covers most of the moon and
    // leaves a crescent at the lower left.
    FillCircle(p.layout, 220, 12, 8, Rgb(8, 12, 32));
    p.layout.FillRect(12, 28, 228, 29, Rgb(70, 76, 130));
}

void PaintDots(PageArt& p) {
    const Glyph glyphs[4] = {Glyph::Home, Glyph::Back, Glyph::Clock, Glyph::Gear};
    for (int i = 0; i < 4; ++i) {
        const double cx = 36 + 56 * i;
        FillCircle(p.layout, cx, 274, 14, Rgb(70, 76, 130));
        FillCircle(p.layout, cx, 274, 13, Rgb(22, 26, 60));
        DrawGlyph(p.layout, glyphs[i], cx, 274, 7, kInk);
    }
}

void PaintMenuMarks(PageArt& p) {
    for (int i = 0; i < 7; ++i) {
        // Seven marks for the rows=7 of page 00's text, left of the items box that starts at 32.
        const double cy = 54 + 28 * i;
        FillCircle(p.layout, 22, cy, 2.5, kMoon);
    }
}

void PaintClockRing(PageArt& p) {
    // The same box as clock=20,36,220,110 in page 01's text.
    StrokeRoundRect(p.layout, {20, 36, 220, 110}, 14, 1.2, Rgb(90, 96, 150));
    for (int i = 0; i < 6; ++i)
        p.layout.FillRect(30, 144 + 21 * i, 210, 145 + 21 * i, Rgb(50, 56, 100));
}

}  // namespace

PageArt PaintNightfallPage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kBlack)};
    // Page 99, the skin's preview, shows the picture itself under the night sky's bars.
    PaintSky(p, 121, page == 99 ? 1.0 : 0.3);
    PaintMoonTitle(p);
    PaintDots(p);
    if (page == 1)
        PaintClockRing(p);
    else
        PaintMenuMarks(p);
    return p;
}

}  // namespace art
