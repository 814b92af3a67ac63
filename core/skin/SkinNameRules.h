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
[[nodiscard]] std::optional<std::string> SkinNameProblem(const std::string& name);

// Nothing when a file of that name can be stored on the handheld's FAT disk and card and on
// Windows; otherwise why not, worded to follow the name ("lake:1.bmp has a character ..."): a
// character of \ / : * ? " < > | or a control character, a dot or a space at the end, or a name
// Windows keeps for a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, also with a
// superscript 1, 2 or 3 for the digit) before its first dot, trailing spaces there aside.
[[nodiscard]] std::optional<std::string> FileNameProblem(const std::string& name);

}  // namespace skin
