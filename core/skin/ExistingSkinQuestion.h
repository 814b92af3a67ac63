#pragma once
// The question asked before a skin of the same name in the archive is replaced.
#include <string>

#include "platform/Prompter.h"

namespace skin {

// "The skin named "NAME" already exists in the skin Archive. ..." with Yes and No; defaultNo where
// the skin replacing it comes from outside (an import), so Enter keeps the old one.
platform::Message ExistingSkinQuestion(const std::string& skinName, bool defaultNo = false);

}  // namespace skin
