#pragma once
// Pages of an archive skin whose font colour is hard to read on them: not a fault that stops a
// transfer, but worth a warning.
#include <string>
#include <vector>

namespace library {

// One line for each page of the skin that the handheld shows (page numbers not beginning with
// '9') and has both files, whose text-file colour reaches 4.5 : 1 on less than 90 % of its text
// areas, in file order, each beginning with the bitmap's name.
std::vector<std::string> ContrastWarnings(const std::string& appDir, const std::string& skinName);

// Before a transfer: when problems (CheckSkin's) is not empty, the warnings follow them, each
// after prefix; hard-to-read pages alone are no reason to ask.
void AddContrastWarnings(const std::string& appDir, const std::string& skinName,
                         std::vector<std::string>& problems, const std::string& prefix);

}  // namespace library
