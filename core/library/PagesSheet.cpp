/*
 * Draws the pages of a skin as labelled cells on one white sheet. RenderPagesSheet works in two
 * passes: MakeCell measures every page so the sheet can be created at its final size, then
 * DrawCell paints the cells at positions advanced by the same sizes and gaps. Wrap breaks the
 * description to the sheet's width before the heading's height is known. Measuring and drawing
 * take their text sizes from the same SheetText, so a change to one pass has to be made in the
 * other.
 */
#include "library/PagesSheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "imaging/PageSize.h"
#include "imaging/Resample.h"
#include "skin/SampleText.h"

namespace library {

namespace {

using imaging::TextRole;

// Measures in pixels. The minimum width applies only to a sheet with a heading, to leave the
// description room.
constexpr int kMargin = 12;
constexpr int kGap = 16;
constexpr int kSwatchGap = 6;
constexpr int kMinSheetWidth = 480;
constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Color kInk = platform::Rgb(0, 0, 0);
constexpr platform::Color kFrame = platform::Rgb(128, 128, 128);
constexpr platform::Color kMissing = platform::Rgb(192, 192, 192);

// page points into the caller's SkinPages, which must outlive the cell. imageWidth and imageHeight
// leave out the frame; width and height take in the frame and the labels.
struct Cell {
    const SkinPage* page = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<std::string> lines;
    int width = 0;
    int height = 0;
};

// Without leading zeros, unlike the three-digit fields of a skin's text file: 255,128,0.
std::string ColorText(platform::Color c) {
    return std::to_string(platform::RedOf(c)) + "," + std::to_string(platform::GreenOf(c)) + "," +
           std::to_string(platform::BlueOf(c));
}

const imaging::SheetText& TextOf(const SheetLayout& layout) {
    return layout.text != nullptr ? *layout.text : imaging::TinySheetText();
}

// The 2 is the swatch's one-pixel border on both sides, so its coloured inside is as tall as a
// capital letter.
int SwatchOf(const imaging::SheetText& text) {
    return text.CapHeight(TextRole::Body) + 2;
}

Cell MakeCell(const SkinPage& page, const SheetLayout& layout) {
    const imaging::SheetText& text = TextOf(layout);
    Cell cell;
    cell.page = &page;
    // A page that could not be read has no size of its own and takes the standard one, so its grey
    // box fills a normal cell.
    const int w = page.pixels.IsEmpty() ? imaging::kPageWidth : page.pixels.Width();
    const int h = page.pixels.IsEmpty() ? imaging::kPageHeight : page.pixels.Height();
    // The floor of 1 keeps a page one pixel wide or high from halving to nothing.
    cell.imageWidth = layout.half ? std::max(1, w / 2) : w;
    cell.imageHeight = layout.half ? std::max(1, h / 2) : h;
    cell.lines.push_back("Page " + page.number);
    if (layout.details) {
        cell.lines.push_back(page.depth > 0 ? std::to_string(page.depth) + " bits per pixel"
                                            : "not a readable bitmap");
        cell.lines.push_back(GroupedNumber(page.fileSize) + " bytes");
    }
    int textWidth = 0;
    for (const std::string& line : cell.lines)
        textWidth = std::max(textWidth, text.Width(line, TextRole::Body));
    int rows = static_cast<int>(cell.lines.size());
    if (layout.details && page.fontColor) {
        textWidth = std::max(textWidth, SwatchOf(text) + kSwatchGap +
                                            text.Width(ColorText(*page.fontColor), TextRole::Body));
        ++rows;
    }
    // The 2 is the frame and the 4 the space above the labels. A 240 × 294 page at full size needs
    // at least 242 pixels across and 300 down plus its rows: four with details and a font colour,
    // one without details. Wider text widens the cell.
    cell.width = std::max(cell.imageWidth + 2, textWidth);
    cell.height = cell.imageHeight + 2 + 4 + rows * text.LineHeight(TextRole::Body);
    return cell;
}

void DrawCell(platform::Surface& sheet, int x, int y, const Cell& cell, const SheetLayout& layout) {
    const imaging::SheetText& text = TextOf(layout);
    const int swatch = SwatchOf(text);
    // The whole rectangle is filled with the frame colour; the page or grey box then covers all
    // but its outermost pixel.
    sheet.FillRect(x, y, x + cell.imageWidth + 2, y + cell.imageHeight + 2, kFrame);
    platform::Surface withText;
    // Sample text goes onto a second surface, since the page itself is const here. withText stays
    // empty when there is none to draw, which the next choice of pixels relies on.
    if (layout.sampleText && cell.page->fontColor && !cell.page->pixels.IsEmpty()) {
        withText = cell.page->pixels;
        skin::DrawSampleText(withText, cell.page->textLayout, *cell.page->fontColor);
    }
    const platform::Surface& pixels = withText.IsEmpty() ? cell.page->pixels : withText;
    if (pixels.IsEmpty())
        sheet.FillRect(x + 1, y + 1, x + 1 + cell.imageWidth, y + 1 + cell.imageHeight, kMissing);
    else if (layout.half)
        imaging::StretchBlt(sheet, x + 1, y + 1, cell.imageWidth, cell.imageHeight, pixels, 0, 0,
                            pixels.Width(), pixels.Height());
    else
        sheet.BitBlt(x + 1, y + 1, pixels.Width(), pixels.Height(), pixels, 0, 0);
    // The same 2 + 4 as in MakeCell's height; a different offset would push the labels out of the
    // measured cell.
    int ty = y + cell.imageHeight + 2 + 4;
    for (const std::string& line : cell.lines) {
        text.Draw(sheet, x, ty, line, kInk, TextRole::Body);
        ty += text.LineHeight(TextRole::Body);
    }
    if (layout.details && cell.page->fontColor) {
        sheet.FillRect(x, ty, x + swatch, ty + swatch, kInk);
        sheet.FillRect(x + 1, ty + 1, x + swatch - 1, ty + swatch - 1, *cell.page->fontColor);
        text.Draw(sheet, x + swatch + kSwatchGap, ty + 1, ColorText(*cell.page->fontColor), kInk,
                  TextRole::Body);
    }
}

// Words of text on lines of at most width pixels; a word longer than a line is cut.
std::vector<std::string> Wrap(const std::string& text, int width, const imaging::SheetText& font) {
    const auto fits = [&](const std::string& s) { return font.Width(s, TextRole::Body) <= width; };
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // A CR LF pair counts as one break. Two breaks in a row push an empty line, so blank lines
        // of the description survive.
        if (text[at] == '\r' || text[at] == '\n') {
            lines.push_back(line);
            line.clear();
            at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \r\n", at), text.size());
        const std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
        } else {
            if (!line.empty())
                lines.push_back(line);
            line = word;
            // Each pass cuts off the longest beginning that fits, but at least one byte, so the
            // loop ends even when width is too small for a single character. With room for four
            // equal letters "abcdefghij" gives "abcd" and "efgh"; "ij" stays in line and the next
            // word may join it.
            while (!fits(line) && line.size() > 1) {  // a word wider than the sheet
                std::size_t cut = line.size();
                while (cut > 1 && !fits(line.substr(0, cut)))
                    --cut;
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
        }
        // Steps over a single space and leaves a line break for the next round. A second space
        // then yields an empty word, which keeps double spaces inside a line.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

std::string GroupedNumber(std::uintmax_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Three digits or fewer start at 0 or below and get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

platform::Surface RenderPagesSheet(const SkinPages& skin, const SheetLayout& layout) {
    const imaging::SheetText& text = TextOf(layout);
    std::vector<Cell> cells;
    int across = 0;
    int down = 0;
    for (const SkinPage& page : skin.pages) {
        cells.push_back(MakeCell(page, layout));
        const Cell& c = cells.back();
        // Along the row or column sizes add up with a gap between cells; across it the largest
        // counts. Three cells 242 wide side by side take 3 × 242 + 2 × 16 = 758 pixels, and 782
        // with both margins.
        across = layout.vertical ? std::max(across, c.width)
                                 : across + c.width + (cells.size() > 1 ? kGap : 0);
        down = layout.vertical ? down + c.height + (cells.size() > 1 ? kGap : 0)
                               : std::max(down, c.height);
    }
    int width = across + 2 * kMargin;
    std::vector<std::string> heading;
    if (layout.heading) {
        // The width has to be final before Wrap is called, because the number of wrapped lines
        // decides the sheet's height.
        width = std::max(width, kMinSheetWidth);
        heading = Wrap(skin.description, width - 2 * kMargin, text);
    }
    const int line = text.LineHeight(TextRole::Body);
    const int titleLine = text.LineHeight(TextRole::Title);
    // Has to equal what y advances by while the heading is drawn below, or the cells would run
    // past the bottom margin.
    const int headingHeight =
        layout.heading ? titleLine + static_cast<int>(heading.size()) * line + kGap : 0;
    platform::Surface sheet(width, headingHeight + down + 2 * kMargin, kWhite);
    int y = kMargin;
    if (layout.heading) {
        text.Draw(sheet, kMargin, y, skin.skin, kInk, TextRole::Title);
        y += titleLine;
        for (const std::string& words : heading) {
            text.Draw(sheet, kMargin, y, words, kInk, TextRole::Body);
            y += line;
        }
        y += kGap;
    }
    int x = kMargin;
    for (const Cell& cell : cells) {
        // Cells start at the top or left edge of their row or column and are not centred, so a
        // smaller one leaves white beside it.
        DrawCell(sheet, x, y, cell, layout);
        if (layout.vertical)
            y += cell.height + kGap;
        else
            x += cell.width + kGap;
    }
    return sheet;
}

}  // namespace library
