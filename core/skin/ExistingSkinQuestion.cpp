/*
 * Builds the Yes/No question as a value and shows nothing itself; asking and deleting are left to
 * the caller.
 */
#include "skin/ExistingSkinQuestion.h"

namespace skin {

platform::Message ExistingSkinQuestion(const std::string& skinName, bool defaultNo) {
    return {"The skin named \"" + skinName +
                "\" already exists in the skin Archive.\nDo you want to delete the old skin?",
            "Error", platform::MessageButtons::YesNo, platform::MessageIcon::None, defaultNo};
}

}  // namespace skin
