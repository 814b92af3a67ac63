#pragma once
// Whether a typed skin name can serve as one literal file-name component on the desktop and on
// the BE300, so that no search, deletion or transfer built from it reaches other files.
#include <optional>
#include <string>

namespace skin {

// The handheld's longer skins folder; a page file there must fit a 260-unit path buffer.
inline constexpr char kLongestDeviceSkinsFolder[] = "\\storage card\\my documents\\skins\\";

// Nothing when the name is usable (an empty name is judged elsewhere); otherwise the message that
// tells the user why not: a character of \ / : * ? " < > | or a control character, bytes that
// are not valid UTF-8 (they cannot be told apart on the handheld), or a name so
// long that a page file "NN.bmp" of it would not fit on the handheld or on this desktop.
std::optional<std::string> SkinNameProblem(const std::string& name);

}  // namespace skin
