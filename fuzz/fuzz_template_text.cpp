// Any bytes as a template's page text file: the font-colour prefix read from its start, written
// back and read again unchanged; the description shown from it, and a description written from
// any text read back as that text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skin/SkinFiles.h"
#include "skin/SkinLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const platform::Color colour =
        skin::ParseFontColor(bytes.first(std::min(size, skin::kFontColorPrefixLength)));
    const std::string prefix = skin::FormatFontColor(colour);
    if (prefix.size() != skin::kFontColorPrefixLength)
        std::abort();
    const std::vector<std::uint8_t> stamped(prefix.begin(), prefix.end());
    if (skin::ParseFontColor(stamped) != colour)
        std::abort();

    const std::string shown = skin::DescriptionText(bytes);
    if (shown.size() > skin::kDescriptionBytes)
        std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::uint8_t> file = skin::DescriptionFileBytes(text);
    if (file.size() > skin::kDescriptionBytes ||
        skin::DescriptionText(file) != skin::FitDescription(text))
        std::abort();
    return 0;
}
