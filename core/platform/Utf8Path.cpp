#include "platform/Utf8Path.h"

#include <exception>
#include <type_traits>

namespace platform {

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    try {
        const std::u8string text = path.u8string();
        return std::string(reinterpret_cast<const char*>(text.data()), text.size());
    } catch (const std::exception&) {
        // Only a Windows name that is not valid UTF-16 gets here: keep its ASCII, mark the rest.
        std::string text;
        for (auto unit : path.native()) {
            const auto code = static_cast<std::make_unsigned_t<decltype(unit)>>(unit);
            text += (code > 0 && code < 0x80) ? std::string(1, static_cast<char>(code))
                                              : std::string("\xEF\xBF\xBD");
        }
        return text;
    }
}

}  // namespace platform
