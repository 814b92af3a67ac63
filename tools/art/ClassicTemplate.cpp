/*
 * Paints one page as a pair of equally large surfaces: the layout holds the drawn controls, and
 * the mask says where the picture replaces them, white for picture and black for layout. The mask
 * starts black, so a page has to open its picture area first and then darken the parts its
 * controls cover. The bars are drawn the same way on each page, and the page number selects what
 * goes between them. Later strokes cover earlier ones on both surfaces, so the order of calls
 * matters throughout.
 */
#include "tools/art/ClassicTemplate.h"

#include "imaging/PageSize.h"
#include "tools/art/Glyphs.h"

namespace art {
namespace {

constexpr double kW = imaging::kPageWidth, kH = imaging::kPageHeight;
constexpr double kTitleBottom = 25, kButtonsTop = 252;

const Color kBarTop = platform::Rgb(70, 84, 110), kBarBottom = platform::Rgb(44, 54, 74);
const Color kEdgeDark = platform::Rgb(28, 34, 48), kEdgeLight = platform::Rgb(150, 166, 192);
const Color kInk = platform::Rgb(226, 234, 246);

// Builds the button from the back forwards: a dark shape one pixel larger, which remains visible
// as the rim, then the gradient face, highlight and glyph. The rim's radius is 6 against 5 so that
// both corners stay parallel.
void PaintButton(Surface& s, const Box& b, Glyph glyph, double glyphHalf) {
    FillRoundRect(s, b.Inset(-1), 6, kEdgeDark);
    FillGradientRoundRect(s, b, 5, platform::Rgb(132, 148, 176), platform::Rgb(72, 86, 114));
    // A glassy highlight over the upper half.
    FillRoundRect(s, {b.left + 2, b.top + 1.5, b.right - 2, b.top + b.Height() * 0.48}, 4, kWhite,
                  0.16);
    // A half-transparent dark copy half a pixel lower acts as the glyph's shadow, so it has to
    // come before the light copy.
    DrawGlyph(s, glyph, (b.left + b.right) / 2, (b.top + b.bottom) / 2 + 0.5, glyphHalf, kEdgeDark,
              0.5);
    DrawGlyph(s, glyph, (b.left + b.right) / 2, (b.top + b.bottom) / 2, glyphHalf, kInk);
}

void PaintTitleBar(Surface& s) {
    FillGradientRoundRect(s, {0, 0, kW, kTitleBottom}, 0, kBarTop, kBarBottom);
    s.FillRect(0, 0, imaging::kPageWidth, 1, kEdgeLight);
    // This is the last row of the bar; the 24 and 25 are written out and have to follow
    // kTitleBottom if it changes.
    s.FillRect(0, 24, imaging::kPageWidth, 25, kEdgeDark);
    DrawGlyph(s, Glyph::Star, 13, 12.5, 8, platform::Rgb(250, 206, 90));
    DrawGlyph(s, Glyph::Signal, 33, 12.5, 6.5, kInk);
    DrawGlyph(s, Glyph::Battery, 52, 12.5, 7.5, kInk);
    PaintButton(s, {192, 4, 212, 21}, Glyph::Minimise, 5);
    PaintButton(s, {216, 4, 236, 21}, Glyph::Close, 5);
}

void PaintButtonRow(Surface& s) {
    FillGradientRoundRect(s, {0, kButtonsTop, kW, kH}, 0, kBarTop, kBarBottom);
    // These two rows start at kButtonsTop, again as plain numbers that must move with it.
    s.FillRect(0, 252, imaging::kPageWidth, 253, kEdgeDark);
    s.FillRect(0, 253, imaging::kPageWidth, 254, kEdgeLight);
    const Glyph glyphs[5] = {Glyph::Home, Glyph::Back, Glyph::Up, Glyph::Down, Glyph::Gear};
    for (int i = 0; i < 5; ++i) {
        // Buttons are 42 wide with 4 between them: the left edges run 7, 53, 99, 145, 191 and the
        // last button ends at 233.
        double left = 7 + i * 46.0;
        PaintButton(s, {left, 259, left + 42, 288}, glyphs[i], 8);
    }
}

// The picture fills the page between the bars, fading in over a few pixels at each bar.
void OpenPictureArea(Surface& mask, double top, double bottom) {
    // The box overshoots the page by 20 pixels on each side, so the soft edge falls outside and
    // the picture reaches the left and right borders at full strength.
    FillSoftRect(mask, {-20, top + 2, kW + 20, bottom - 2}, 0, 2.5, kWhite);
}

void PaintProgramList(PageArt& p) {
    const Glyph icons[8] = {Glyph::Note,   Glyph::Picture, Glyph::Clock, Glyph::Contacts,
                            Glyph::Folder, Glyph::Gear,    Glyph::Star,  Glyph::Grid};
    // Rows are 24 high at a pitch of 27, so the first spans 32 to 56 and the last 221 to 245,
    // level with the ends of the scroll track below.
    for (int i = 0; i < 8; ++i) {
        Box row{8, 32 + i * 27.0, 216, 56 + i * 27.0};
        FillRoundRect(p.layout, row, 6, platform::Rgb(214, 224, 238));
        // An in-between level lets the picture tint the row. The icon's black must be painted
        // after it to keep the icon solid.
        FillSoftRect(p.mask, row, 6, 1.0, MaskLevel(0.45));
        Box icon{row.left + 3, row.top + 2, row.left + 23, row.bottom - 2};
        FillGradientRoundRect(p.layout, icon, 4, platform::Rgb(96, 116, 150),
                              platform::Rgb(58, 72, 100));
        DrawGlyph(p.layout, icons[i], (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2,
                  6.5, kInk);
        FillSoftRect(p.mask, icon, 4, 1.0, kBlack);
    }
    Box track{222, 32, 232, 245};
    FillRoundRect(p.layout, track, 5, platform::Rgb(52, 64, 86));
    FillGradientRoundRect(p.layout, {223, 34, 231, 96}, 4, platform::Rgb(170, 186, 210),
                          platform::Rgb(110, 126, 154));
    FillSoftRect(p.mask, track, 5, 1.0, kBlack);
}

void PaintSettingsPanel(PageArt& p) {
    Box panel{6, 132, 234, 246};
    FillRoundRect(p.layout, panel.Inset(-1), 9, kEdgeDark);
    FillGradientRoundRect(p.layout, panel, 8, platform::Rgb(104, 120, 146),
                          platform::Rgb(82, 96, 122));
    // The mask uses the enlarged box so that the dark rim is kept too. It also covers the lower
    // fade of the picture area, which ends near 134 while the panel starts at 132.
    FillSoftRect(p.mask, panel.Inset(-1), 9, 1.5, kBlack);
    const Glyph icons[4] = {Glyph::Star, Glyph::Note, Glyph::Clock, Glyph::Battery};
    for (int i = 0; i < 4; ++i) {
        double y = 147 + i * 27.0;
        DrawGlyph(p.layout, icons[i], 22, y, 7, kInk);
        // Even rows get a slider and odd rows a switch; the knobs land at 90 for row 0 and 150 for
        // row 2.
        if (i % 2 == 0) {
            // A slider: track, filled part and knob.
            double knob = 90 + i * 30;
            FillRoundRect(p.layout, {40, y - 2.5, 222, y + 2.5}, 2.5, kEdgeDark);
            FillRoundRect(p.layout, {40, y - 2.5, knob, y + 2.5}, 2.5, platform::Rgb(250, 206, 90));
            FillCircle(p.layout, knob, y, 7, kEdgeDark);
            FillCircle(p.layout, knob, y - 0.5, 6, platform::Rgb(220, 228, 240));
        } else {
            // A switch, on.
            FillRoundRect(p.layout, {190, y - 8, 222, y + 8}, 8, platform::Rgb(96, 150, 92));
            FillCircle(p.layout, 214, y, 6.5, platform::Rgb(236, 240, 246));
        }
        // The line sits about halfway to the next row, 27 further down, so the last row has none.
        if (i < 3)
            p.layout.FillRect(36, static_cast<int>(y + 13), 226, static_cast<int>(y + 14),
                              platform::Rgb(70, 84, 108));
    }
}

// The unmasked page 99: the menu page with a quiet gradient where the picture would be.
void PaintPreviewPlaceholder(Surface& s) {
    // Repaints the whole layout, so it has to run before the bars are drawn.
    FillBrushedGradient(s, platform::Rgb(150, 176, 210), platform::Rgb(214, 196, 164), 91);
    DrawGlyph(s, Glyph::Picture, kW / 2, 138, 40, kWhite, 0.45);
}

}  // namespace

PageArt PaintClassicPage(int page) {
    PageArt p{Surface(imaging::kPageWidth, imaging::kPageHeight),
              Surface(imaging::kPageWidth, imaging::kPageHeight, kBlack)};
    FillBrushedGradient(p.layout, platform::Rgb(118, 134, 158), platform::Rgb(86, 100, 126), 81);
    if (page == 99)
        PaintPreviewPlaceholder(p.layout);
    PaintTitleBar(p.layout);
    PaintButtonRow(p.layout);
    // Pages 0 and 99 both take the default branch and so get the same mask; only their layouts
    // differ. The picture area is opened before the list or panel is painted, since its white
    // would otherwise wipe out their mask levels.
    switch (page) {
        case 1:
            OpenPictureArea(p.mask, kTitleBottom, kButtonsTop);
            PaintProgramList(p);
            break;
        case 2:
            OpenPictureArea(p.mask, kTitleBottom, 134);
            PaintSettingsPanel(p);
            break;
        default:
            OpenPictureArea(p.mask, kTitleBottom, kButtonsTop);
            break;
    }
    return p;
}

}  // namespace art
