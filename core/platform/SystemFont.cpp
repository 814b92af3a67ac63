/*
 * Finds the file of a sans-serif font on the running system, or nothing when no candidate is a
 * regular file. Windows tries fixed names in its fonts folder in order; elsewhere fontconfig picks
 * the nearest match to a named font.
 */
#include "platform/SystemFont.h"

#include <cstdlib>

#include "platform/FileOps.h"

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

#ifdef _WIN32

std::optional<std::string> FindSansFontFile() {
    const char* windows = std::getenv("SystemRoot");
    const std::string fonts =
        std::string(windows && *windows ? windows : "C:\\Windows") + "\\Fonts\\";
    for (const char* file : {"segoeui.ttf", "arial.ttf"})
        if (KindOf(fonts + file) == FileKind::Regular)
            return fonts + file;
    return std::nullopt;
}

#else

std::optional<std::string> FindSansFontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    if (pattern != nullptr) {
        // Both substitutions must come before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        // The match can be another family than the one asked for, so it counts only if scalable.
        // The file string belongs to match, so found copies it before match is destroyed.
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
            KindOf(reinterpret_cast<const char*>(file)) == FileKind::Regular)
            found = reinterpret_cast<const char*>(file);
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

#endif

}  // namespace platform
