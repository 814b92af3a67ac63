/*
 * Draws made-up entries over a page picture in the areas its layout names. DrawSampleText turns
 * the font size into a whole magnification, then goes through the areas in file order and places
 * text by the kind of each, so a later area is drawn over an earlier one. All text goes through
 * DrawClipped, which keeps it inside its area and the page.
 */
#include "skin/SampleText.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "imaging/TinyFont.h"

namespace skin {
namespace {

// Indexed modulo its size, as kPrograms is, so a layout with more entries starts again from the
// first.
constexpr std::array<std::string_view, 8> kItems{"Programs", "Settings", "Files",    "Clock",
                                                 "Contacts", "Music",    "Pictures", "Notes"};
constexpr std::array<std::string_view, 10> kPrograms{"Calculator", "Calendar",   "Games",  "Mail",
                                                     "Notes",      "Pictures",   "Player", "Tasks",
                                                     "Voice",      "World Clock"};
constexpr int kInset = 4;

// Draws onto a copy of the area alone, so nothing spills out of it.
void DrawClipped(platform::Surface& page, const imaging::TextArea& area, int x, int y,
                 std::string_view text, platform::Color color, int scale) {
    // The area may reach past the page; only the part they share is copied out and back.
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, page.Width());
    const int bottom = std::min(area.bottom, page.Height());
    if (right <= left || bottom <= top)
        return;
    platform::Surface box(right - left, bottom - top);
    box.BitBlt(0, 0, box.Width(), box.Height(), page, left, top);
    // The box's origin is (left, top) of the page, so the text moves by as much. An area starting
    // at -10 has left 0, and text at x -6 then begins outside the box and loses its first pixels.
    imaging::DrawTinyText(box, x - left, y - top, text, color, scale);
    page.BitBlt(left, top, box.Width(), box.Height(), box, 0, 0);
}

int LineHeight(int scale) {
    return (imaging::kTinyGlyphHeight + imaging::kTinyDescent) * scale;
}

}  // namespace

// Size 10 gives (40 + 2) / 3 = 14 pixels and (14 + 3) / 7 = 2. Very small sizes would come to 0,
// which would draw nothing, so 1 is the least.
int SampleTextScale(int fontSize) {
    // Points to pixels at 96 per inch, then the 7-pixel glyph's nearest magnification.
    const int pixels = (fontSize * 4 + 2) / 3;
    return std::max(1, (pixels + 3) / imaging::kTinyGlyphHeight);
}

void DrawSampleText(platform::Surface& page, const PageTextLayout& layout, platform::Color color) {
    const int scale = SampleTextScale(layout.fontSize);
    const int line = LineHeight(scale);
    for (const PlacedTextArea& placed : layout.areas) {
        const imaging::TextArea& a = placed.area;
        const int height = a.bottom - a.top;
        switch (placed.kind) {
            case TextAreaKind::Title: {
                // Centred, between a title bar's icons and its buttons.
                // Both sides views: a std::string result would be a temporary the view outlives.
                const std::string_view title =
                    layout.name.empty() ? std::string_view("Menu") : std::string_view(layout.name);
                const int width = imaging::TinyTextWidth(title, scale);
                // A title wider than its area starts at the left edge, so its beginning is what
                // remains visible.
                DrawClipped(page, a, a.left + std::max(0, (a.right - a.left - width) / 2),
                            a.top + std::max(0, (height - imaging::kTinyGlyphHeight * scale) / 2),
                            title, color, scale);
                break;
            }
            case TextAreaKind::Items: {
                if (layout.columns > 1) {
                    // A grid: each item's label centred at the foot of its cell.
                    const int rows = std::max(layout.rows, 1);
                    // Whole pixels only: 239 across 3 columns gives cells of 79 and leaves 2
                    // pixels unused at the right. More columns than pixels give cells of no width,
                    // which DrawClipped skips.
                    const int cellW = (a.right - a.left) / layout.columns;
                    const int cellH = height / rows;
                    for (int r = 0; r < rows; ++r)
                        for (int c = 0; c < layout.columns; ++c) {
                            // Counts along the rows: with 3 columns, row 1 and column 2 is entry
                            // 5, "Music", and row 2 and column 2 is entry 8, which wraps to
                            // "Programs".
                            const std::string_view label =
                                kItems[static_cast<std::size_t>(r * layout.columns + c) %
                                       kItems.size()];
                            const int w = imaging::TinyTextWidth(label, scale);
                            const imaging::TextArea cell{a.left + c * cellW, a.top + r * cellH,
                                                         a.left + (c + 1) * cellW,
                                                         a.top + (r + 1) * cellH};
                            DrawClipped(page, cell, cell.left + std::max(0, (cellW - w) / 2),
                                        cell.bottom - line - 1, label, color, scale);
                        }
                    break;
                }
                // With no row count given, as many rows as fit at two line heights each. At least
                // one, since the next line divides by it.
                const int rows = layout.rows > 0 ? layout.rows : std::max(1, height / (2 * line));
                // Rows never come closer than a line height; when too many are asked for, the last
                // ones run off the bottom and are clipped instead of overlapping.
                const int pitch = std::max(line, height / rows);
                for (int r = 0; r < rows; ++r)
                    DrawClipped(page, a, a.left + kInset,
                                a.top + r * pitch + (pitch - imaging::kTinyGlyphHeight * scale) / 2,
                                kItems[static_cast<std::size_t>(r) % kItems.size()], color, scale);
                break;
            }
            case TextAreaKind::List: {
                // The pitch must be above 0 or the loop below would not end, so a row height of 0
                // falls back to the line height plus 4.
                const int pitch = layout.rowHeight > 0 ? layout.rowHeight : line + 4;
                // Goes on while a row's top lies inside the area: a height of 100 at pitch 30
                // gives rows at 0, 30, 60 and 90, the last one cut off.
                for (int r = 0; r * pitch < height; ++r)
                    DrawClipped(page, a, a.left + kInset,
                                a.top + r * pitch + (pitch - imaging::kTinyGlyphHeight * scale) / 2,
                                kPrograms[static_cast<std::size_t>(r) % kPrograms.size()], color,
                                scale);
                break;
            }
            case TextAreaKind::Clock: {
                // Measuring, centring and drawing must all use this doubled scale, or the time
                // would sit off centre.
                const int big = 2 * scale;
                const int width = imaging::TinyTextWidth("12:34", big);
                DrawClipped(page, a, a.left + std::max(0, (a.right - a.left - width) / 2),
                            a.top + std::max(0, (height - imaging::kTinyGlyphHeight * big) / 2),
                            "12:34", color, big);
                break;
            }
        }
    }
}

}  // namespace skin
