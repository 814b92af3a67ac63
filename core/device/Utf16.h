#pragma once
// Text crosses the link as UTF-16; everything on our side is UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace device {

// Malformed UTF-8 (a stray byte, an overlong form, a surrogate) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// A handheld path for a Wil call: nothing when it would not fit kMaxDevicePath units with its
// terminator, so that a long name never reaches the handheld cut short.
std::optional<std::u16string> ToDevicePath(std::string_view path);

}  // namespace device
