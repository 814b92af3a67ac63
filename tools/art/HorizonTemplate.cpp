/*
 * Paints pages on which the picture covers everything and the controls lie over it, so the mask
 * starts white and each control darkens its own area. Translucency comes from the mask alone: the
 * layout is painted with solid panels, and an in-between mask level lets the picture through them.
 * Buttons and icons that must stay solid get a black patch after their panel's level has been set.
 * The page number picks the cards, and the status strip and dock go on last, over them.
 */
#include "tools/art/HorizonTemplate.h"

#include <algorithm>
#include <cmath>

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"

namespace art {
namespace {

using platform::Rgb;

constexpr double kW = imaging::kPageWidth, kH = imaging::kPageHeight;
constexpr double kStatusBottom = 20;

const Color kGlass = Rgb(16, 26, 42), kRim = Rgb(255, 188, 110), kInk = Rgb(255, 240, 214);

// The dock's top edge: lowest at the sides, rising towards the middle like a horizon.
double DockTop(double x) {
    double t = (x - kW / 2) / (kW / 2);
    return 232 + 16 * t * t;
}

// Positive above the curve and negative in the dock. The divisor trims the vertical gap slightly
// away from the middle, where the edge slopes and the perpendicular distance is shorter; 60 pixels
// out it is about 1.01.
double DockDistance(double x, double y) {
    return (DockTop(x) - y) / std::sqrt(1.0 + 0.02 * std::fabs(x - kW / 2) / 60);
}

void PaintStatusStrip(PageArt& p) {
    Box strip{0, 0, kW, kStatusBottom};
    FillGradientRoundRect(p.layout, strip, 0, Rgb(10, 16, 28), kGlass);
    // The strip's last row, written out as 19 and 20, has to follow kStatusBottom.
    p.layout.FillRect(0, 19, imaging::kPageWidth, 20, Rgb(120, 96, 74));
    FillSoftRect(p.mask, strip, 0, 1.0, MaskLevel(0.3));
    DrawGlyph(p.layout, Glyph::Signal, 12, 10, 5.5, kInk);
    DrawGlyph(p.layout, Glyph::Battery, 30, 10, 6.5, kInk);
    DrawGlyph(p.layout, Glyph::Clock, 200, 10, 6.5, kInk);
    FillCircle(p.layout, 226, 10, 8, kRim);
    FillCircle(p.layout, 226, 10, 7, Rgb(60, 40, 36));
    DrawGlyph(p.layout, Glyph::Close, 226, 10, 4.5, kInk);
    // Makes the close button solid within the translucent strip. The patch is half a pixel wider
    // than the button's rim and must follow the strip's mask level above, which would overwrite
    // it.
    FillCircle(p.mask, 226, 10, 8.5, kBlack);
}

void PaintDock(PageArt& p) {
    // Starts 6 pixels above the curve's highest point, leaving room for the rim and the soft mask
    // edge, which both reach above it.
    Box area{0, 226, kW, kH};
    PaintShape(
        p.layout, area, [](double x, double y) { return DockDistance(x, y); },
        [](double, double y) {
            return MixColor(Rgb(30, 48, 72), Rgb(10, 16, 28), Clamp01((y - 232) / 62));
        });
    // The warm rim along the curve, as the last light on a horizon.
    FillShape(
        p.layout, area, [](double x, double y) { return std::fabs(DockDistance(x, y)) - 0.9; },
        kRim);
    // Dividing the distance by 2.5 makes it change more slowly, so the mask's edge is softer than
    // the sharp one in the layout.
    FillShape(
        p.mask, area, [](double x, double y) { return DockDistance(x, y) / 2.5; }, MaskLevel(0.12));
    const Glyph glyphs[5] = {Glyph::Home, Glyph::Grid, Glyph::Folder, Glyph::Gear, Glyph::Back};
    for (int i = 0; i < 5; ++i) {
        // Centres run from 20 to 220 in steps of 50. The rim disc of radius 17 is covered by a
        // face of 15.5, leaving a ring of 1.5 pixels.
        double cx = 20 + 50 * i, cy = 270;
        FillCircle(p.layout, cx, cy, 17, kRim);
        PaintShape(
            p.layout, {cx - 16, cy - 16, cx + 16, cy + 16},
            [&](double x, double y) { return std::hypot(x - cx, y - cy) - 15.5; },
            [&](double, double y) {
                // The shade runs over the face's own height, from 0 at cy - 16 to 1 at cy + 16.
                return MixColor(Rgb(58, 92, 120), Rgb(20, 36, 58), Clamp01((y - cy + 16) / 32));
            });
        FillCircle(p.layout, cx, cy - 7, 9, kWhite, 0.10);
        DrawGlyph(p.layout, glyphs[i], cx, cy, 8, kInk);
        FillCircle(p.mask, cx, cy, 17.5, kBlack);
    }
}

// A translucent dark card over the picture.
void GlassCard(PageArt& p, const Box& box, double share) {
    FillRoundRect(p.layout, box, 10, kGlass);
    StrokeRoundRect(p.layout, box, 10, 1.0, Rgb(150, 120, 96));
    FillSoftRect(p.mask, box, 10, 1.2, MaskLevel(share));
}

void PaintProgramList(PageArt& p) {
    Box panel{8, 104, 232, 224};
    GlassCard(p, panel, 0.3);
    const Glyph icons[5] = {Glyph::Note, Glyph::Picture, Glyph::Contacts, Glyph::Clock,
                            Glyph::Star};
    for (int i = 0; i < 5; ++i) {
        double cy = 116 + i * 23.0;
        FillCircle(p.layout, 25, cy, 9, kRim);
        FillCircle(p.layout, 25, cy, 8, Rgb(40, 62, 88));
        DrawGlyph(p.layout, icons[i], 25, cy, 5, kInk);
        FillCircle(p.mask, 25, cy, 9.5, kBlack);
        if (i < 4)
            FillRoundRect(p.layout, {44, cy + 11, 222, cy + 12}, 0, Rgb(110, 96, 90));
    }
}

void PaintSettingsCards(PageArt& p) {
    const Glyph icons[3] = {Glyph::Star, Glyph::Note, Glyph::Battery};
    for (int i = 0; i < 3; ++i) {
        // Cards are 56 high with gaps of 10; the last ends at 218, clear of the dock's top at 232.
        Box card{12, 30 + i * 66.0, 228, 86 + i * 66.0};
        GlassCard(p, card, 0.3);
        double cy = (card.top + card.bottom) / 2;
        DrawGlyph(p.layout, icons[i], 32, cy, 9, kInk);
        if (i == 1) {
            FillRoundRect(p.layout, {176, cy - 9, 212, cy + 9}, 9, kRim);
            FillCircle(p.layout, 203, cy, 7, kInk);
        } else {
            // Only cards 0 and 2 get here, with their sliders at different settings; card 1 is the
            // switch.
            double knob = i == 0 ? 140 : 110;
            FillRoundRect(p.layout, {54, cy - 2, 212, cy + 2}, 2, Rgb(70, 80, 96));
            FillRoundRect(p.layout, {54, cy - 2, knob, cy + 2}, 2, kRim);
            FillCircle(p.layout, knob, cy, 7, kInk);
        }
    }
}

void PaintFileGrid(PageArt& p) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Tiles are 64 × 58 with 8 pixels between them, and the last row ends at 220, above
            // the dock.
            Box tile{14 + col * 72.0, 30 + row * 66.0, 78 + col * 72.0, 88 + row * 66.0};
            GlassCard(p, tile, 0.4);
            double cx = (tile.left + tile.right) / 2, cy = (tile.top + tile.bottom) / 2 - 4;
            DrawGlyph(p.layout, Glyph::Folder, cx, cy, 15, kRim);
            FillShape(
                p.mask, {cx - 16, cy - 16, cx + 16, cy + 16},
                [&](double x, double y) {
                    // The solid patch is a plain box of 30 × 24 and not the folder's outline, so
                    // the bit of card around the folder is solid as well.
                    return RoundRectDistance({cx - 15, cy - 12, cx + 15, cy + 12}, 2, x, y);
                },
                kBlack);
        }
}

}  // namespace

PageArt PaintHorizonPage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kWhite)};
    // Under the picture: a dusk sky, seen only where the blend leans towards the layout.
    FillBrushedGradient(p.layout, Rgb(44, 62, 98), Rgb(196, 122, 84), 83);
    switch (page) {
        case 1:
            PaintProgramList(p);
            break;
        case 2:
            PaintSettingsCards(p);
            break;
        case 3:
            PaintFileGrid(p);
            break;
        // Pages 0 and 99 both come here and are painted alike, with a single title card.
        default:
            GlassCard(p, {16, 30, 224, 78}, 0.55);
            break;
    }
    PaintStatusStrip(p);
    PaintDock(p);
    return p;
}

}  // namespace art
