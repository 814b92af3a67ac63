/*
 * Turns the start of a page text file into text areas, a font size, a name and a few counts. The
 * parser cuts the bytes into lines and each line at its first '=', and Number then eats the
 * numeric values from the front of a view, one per call. A value that is missing or out of range
 * leaves its field as it was, so no error is reported and the worst result is a layout of
 * defaults.
 */
#include "skin/PageTextLayout.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/FileOps.h"
#include "platform/PathResolve.h"

namespace skin {
namespace {

// A page text file is a few hundred bytes; read no more than this of one that is not.
constexpr std::size_t kMostTextBytes = 64 * 1024;

// Takes one number off the front of text, with the spaces around it and one comma after it, so
// that calls in a row walk along "10, 20, 230, 40". No sign is read: "-5" gives nullopt.
std::optional<int> Number(std::string_view& text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int value = 0;
    std::size_t digits = 0;
    // Stopping at five digits keeps value at 99999 or less, so it cannot overflow; a sixth digit
    // stays in text for the next call.
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + (text[digits++] - '0');
    if (digits == 0)
        return std::nullopt;
    text.remove_prefix(digits);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == ',')
        text.remove_prefix(1);
    return value;
}

std::optional<imaging::TextArea> Rectangle(std::string_view value) {
    std::array<int, 4> n{};
    for (int& v : n) {
        const auto got = Number(value);
        if (!got)
            return std::nullopt;
        v = *got;
    }
    // Refuses an empty or reversed rectangle, so a parsed area is at least 1 wide and 1 high.
    if (n[2] <= n[0] || n[3] <= n[1])
        return std::nullopt;
    return imaging::TextArea{n[0], n[1], n[2], n[3]};
}

}  // namespace

std::vector<imaging::TextArea> PageTextLayout::Rectangles() const {
    std::vector<imaging::TextArea> out;
    for (const PlacedTextArea& placed : areas)
        if (placed.kind != TextAreaKind::Title)
            out.push_back(placed.area);
    return out;
}

PageTextLayout ParsePageTextLayout(std::span<const std::uint8_t> bytes) {
    PageTextLayout layout;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    constexpr std::array<std::pair<std::string_view, TextAreaKind>, 4> kAreas{{
        {"title", TextAreaKind::Title},
        {"items", TextAreaKind::Items},
        {"list", TextAreaKind::List},
        {"clock", TextAreaKind::Clock},
    }};
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its '\n'; dropping all that is left then ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // Keys match exactly, letter case and spaces included. A repeated key adds another area
        // instead of replacing the first.
        for (const auto& [name, kind] : kAreas)
            if (key == name)
                if (const auto area = Rectangle(value))
                    layout.areas.push_back({kind, *area});
        if (key == "font") {
            const std::size_t comma = value.find(',');
            std::string_view size =
                comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
            // "font=Name,12" gives 12. With no comma, size is empty, Number returns nullopt and
            // the size set so far stays.
            if (const auto got = Number(size); got && *got > 0 && *got < 100)
                layout.fontSize = *got;
        } else if (key == "name") {
            layout.name = std::string(value.substr(0, 40));
        } else if (key == "rows") {
            if (const auto got = Number(value); got && *got < 100)
                layout.rows = *got;
        } else if (key == "columns") {
            if (const auto got = Number(value); got && *got < 20)
                layout.columns = *got;
        } else if (key == "rowheight") {
            if (const auto got = Number(value); got && *got < 300)
                layout.rowHeight = *got;
        }
    }
    return layout;
}

PageTextLayout ReadPageTextLayout(const std::string& path) {
    const auto bytes = platform::ReadFileStart(platform::ResolvePath(path), kMostTextBytes);
    if (!bytes)
        return {};
    return ParsePageTextLayout(*bytes);
}

}  // namespace skin
