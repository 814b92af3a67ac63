/*
 * Draws a skin page as two surfaces: a layout with the visible art, and a mask whose white lets
 * the user's picture through and whose black keeps the layout. The mask starts black, one soft
 * white rectangle opens the area between the bars, and panels and tiles then paint over it, so the
 * order of calls decides the result. The bars touch only the layout.
 */
#include "tools/art/TilesTemplate.h"

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"

namespace art {
namespace {

using platform::Rgb;

constexpr double kW = imaging::kPageWidth, kH = imaging::kPageHeight;
const Color kInk = Rgb(34, 40, 56);
const Color kFrost = Rgb(246, 248, 252);

void PaintHeader(PageArt& p) {
    FillGradientRoundRect(p.layout, {0, 0, kW, 24}, 0, Rgb(250, 252, 255), Rgb(226, 232, 242));
    p.layout.FillRect(0, 23, imaging::kPageWidth, 24, Rgb(180, 190, 208));
    DrawGlyph(p.layout, Glyph::Grid, 13, 12, 6.5, kInk);
    DrawGlyph(p.layout, Glyph::Battery, 226, 12, 7, kInk);
}

// Button centres fall at x = 40, 120 and 200. The mask needs no change here: the opened area ends
// at 258, above the bar, so the buttons stay solid.
void PaintFooter(PageArt& p) {
    FillGradientRoundRect(p.layout, {0, 260, kW, kH}, 0, Rgb(236, 240, 248), Rgb(210, 218, 232));
    p.layout.FillRect(0, 260, imaging::kPageWidth, 261, Rgb(180, 190, 208));
    const Glyph glyphs[3] = {Glyph::Back, Glyph::Home, Glyph::Gear};
    for (int i = 0; i < 3; ++i) {
        const double cx = 40 + 80 * i;
        FillRoundRect(p.layout, {cx - 26, 265, cx + 26, 289}, 12, Rgb(255, 255, 255));
        StrokeRoundRect(p.layout, {cx - 26, 265, cx + 26, 289}, 12, 1.0, Rgb(170, 182, 204));
        DrawGlyph(p.layout, glyphs[i], cx, 277, 7, kInk);
    }
}

// Frosted glass: the picture shows through faintly, pale enough for dark text.
void FrostedPanel(PageArt& p, const Box& box) {
    FillRoundRect(p.layout, box, 10, kFrost);
    StrokeRoundRect(p.layout, box, 10, 1.0, Rgb(200, 208, 224));
    // 0.22 of 255 is about 56, just under the 57 ArtTest allows between tiles. It replaces the
    // open area's white, so it must follow that and precede the tiles' black.
    FillSoftRect(p.mask, box, 10, 1.2, MaskLevel(0.22));
}

void PaintGrid(PageArt& p) {
    FrostedPanel(p, {8, 30, 232, 254});
    const Glyph icons[9] = {Glyph::Note,     Glyph::Picture, Glyph::Clock,
                            Glyph::Contacts, Glyph::Folder,  Glyph::Gear,
                            Glyph::Star,     Glyph::Play,    Glyph::Check};
    const Color tints[3] = {Rgb(214, 230, 250), Rgb(250, 226, 214), Rgb(222, 242, 220)};
    for (int i = 0; i < 9; ++i) {
        const double cx = 46 + 74 * (i % 3), cy = 62 + 72 * (i / 3);
        // Adding the row number shifts the tints by one per row (0 1 2, 1 2 0, 2 0 1), so none
        // repeats in a row or column.
        FillRoundRect(p.layout, {cx - 20, cy - 20, cx + 20, cy + 20}, 9, tints[(i + i / 3) % 3]);
        StrokeRoundRect(p.layout, {cx - 20, cy - 20, cx + 20, cy + 20}, 9, 1.0, Rgb(176, 188, 210));
        DrawGlyph(p.layout, icons[i], cx, cy, 10, kInk);
        FillSoftRect(p.mask, {cx - 20, cy - 20, cx + 20, cy + 20}, 9, 1.0, kBlack);
    }
}

void PaintList(PageArt& p) {
    FrostedPanel(p, {8, 30, 232, 254});
    const Glyph icons[8] = {Glyph::Note,   Glyph::Picture, Glyph::Clock, Glyph::Contacts,
                            Glyph::Folder, Glyph::Gear,    Glyph::Star,  Glyph::Play};
    for (int i = 0; i < 8; ++i) {
        const double cy = 44 + 28 * i;
        FillCircle(p.layout, 26, cy, 10, Rgb(214, 230, 250));
        DrawGlyph(p.layout, icons[i], 26, cy, 6, kInk);
        // The eighth row, centred at 240, would put its line at 253, against the panel's edge at
        // 254.
        if (i < 7)
            p.layout.FillRect(44, static_cast<int>(cy + 13), 222, static_cast<int>(cy + 14),
                              Rgb(212, 218, 230));
    }
}

}  // namespace

PageArt PaintTilesPage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kBlack)};
    FillBrushedGradient(p.layout, Rgb(232, 238, 246), Rgb(208, 216, 230), 111);
    // The picture between header and footer, behind the panel.
    FillSoftRect(p.mask, {-20, 26, kW + 20, 258}, 0, 2.0, kWhite);
    PaintHeader(p);
    PaintFooter(p);
    // Page 99, the skin's preview, keeps the picture open between the bars.
    if (page == 1)
        PaintList(p);
    else if (page != 99)
        PaintGrid(p);
    return p;
}

}  // namespace art
