#pragma once
// Where a page text file places text: its "key=left,top,right,bottom" lines for the title, the
// menu items, the program list and the clock, and the font size of its "font=" line.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/TextContrast.h"

namespace skin {

enum class TextAreaKind : std::uint8_t { Title, Items, List, Clock };

struct PlacedTextArea {
    TextAreaKind kind = TextAreaKind::Items;
    imaging::TextArea area;
};

struct PageTextLayout {
    std::vector<PlacedTextArea> areas;  // in file order
    int fontSize = 10;                  // the "font=" line's second field, when it has one
    int rows = 0;                       // "rows=": menu items shown; 0 when not given
    int columns = 0;                    // "columns=": items side by side; 0 when not given
    int rowHeight = 0;                  // "rowheight=": list row pitch; 0 when not given
    std::string name;                   // "name=": the page's title

    // The rectangles of the text laid over the picture, for MeasureTextContrast: the items, the
    // list and the clock. The title sits on the layout's own bar, drawn for it.
    std::vector<imaging::TextArea> Rectangles() const;
};

// Reads the text after the font-colour prefix; lines it does not know, or whose numbers do not
// make a rectangle, are passed over.
PageTextLayout ParsePageTextLayout(std::span<const std::uint8_t> bytes);

// The layout of the text file at path; an empty layout when it cannot be read.
PageTextLayout ReadPageTextLayout(const std::string& path);

}  // namespace skin
