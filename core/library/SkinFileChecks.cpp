/*
 * Vets a single file by its name and then by its bytes, each check answering with a reason to
 * refuse it or with nothing when it passes.
 */
#include "library/SkinFileChecks.h"

#include "library/PageBitmapCheck.h"
#include "platform/PathResolve.h"
#include "skin/SkinFiles.h"
#include "skin/SkinNameRules.h"

namespace library {
namespace {

const std::string kNotSkinFile =
    "is not a skin file (skin name, two characters, then .bmp or .txt)";

}  // namespace

std::optional<std::string> SkinFileNameProblem(const std::string& name, std::string& skin) {
    // Six is the two page characters plus a four-character extension, so "00.bmp" passes here and
    // is refused below for its empty skin name.
    if (name.size() < 6 || name[name.size() - 4] != '.')
        return kNotSkinFile;
    const std::string extension = name.substr(name.size() - 3);
    if (!platform::EqualIgnoringCase(extension, "bmp") &&
        !platform::EqualIgnoringCase(extension, "txt"))
        return kNotSkinFile;
    // From here skin is set even when a later check refuses the name.
    skin = name.substr(0, name.size() - 6);
    if (skin.empty())
        return "has no skin name before its page number";
    if (skin::SkinNameProblem(skin))
        return "has a skin name that cannot be stored on the BE300";
    return skin::FileNameProblem(name);
}

std::optional<std::string> SkinFileContentProblem(const SkinZipFile& file) {
    // The name must have at least three characters, or substr throws; SkinFileNameProblem
    // guarantees six.
    if (platform::EqualIgnoringCase(file.name.substr(file.name.size() - 3), "bmp"))
        return PageBitmapProblem(file.bytes, file.bytes.size());
    if (skin::TakesFontColor(file.name) && !BeginsWithFontColor(file.bytes))
        return "does not begin with a font colour (RRR,GGG,BBB)";
    return std::nullopt;
}

std::string NoPageZeroReason(const std::string& skin) {
    return "holds no page 00 bitmap (" + skin + "00.bmp), so the skin would not be listed";
}

}  // namespace library
