#pragma once
// Changing an archived skin's description.
#include <optional>
#include <string>

namespace library {

// Writes text in the description format as the skin's S99.txt (created when the skin has none),
// whole (skin/SkinTransaction.h), under the archive's lock. Refused when another change holds the
// archive, when the skin (its S00.bmp) is not in the archive or its name is not one literal
// file-name component. Nothing on success; otherwise the message for the user.
[[nodiscard]] std::optional<std::string> DescribeArchiveSkin(const std::string& appDir,
                                                             const std::string& skin,
                                                             const std::string& text);

}  // namespace library
