/*
 * Picks a font colour that reads well on the text areas of a skin's pages. TemplateTextPixels cuts
 * those areas out of a page by the template's text layout, and SkinTextPixelsSoFar collects them
 * for the pages up to the current one. SuggestFontColor draws candidates from these pixels and the
 * template's colour, scores each against every page and returns the best. Nothing here changes the
 * workspace.
 */
#include "wizard/SuggestFontColor.h"

#include <algorithm>
#include <utility>

#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/PageTextLayout.h"
#include "skin/SkinFiles.h"
#include "wizard/PageFiles.h"

namespace wizard {
namespace {

// The mean colour of the darkest and of the lightest tenth of the pixels.
std::pair<platform::Color, platform::Color> DarkAndLightTones(const PageTextPixels& pages) {
    std::vector<std::pair<double, platform::Color>> byLight;
    for (const auto& page : pages)
        for (const platform::Color c : page)
            byLight.emplace_back(imaging::RelativeLuminance(c), c);
    if (byLight.empty())
        return {platform::Rgb(0, 0, 0), platform::Rgb(255, 255, 255)};
    // Compares luminance only; being stable, it keeps pixels of equal luminance in page order, so
    // the same pages give the same tones.
    std::stable_sort(byLight.begin(), byLight.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // 25 pixels give a tenth of 2. Below ten pixels it is held at 1, which also keeps the mean
    // from dividing by zero.
    const std::size_t tenth = std::max<std::size_t>(1, byLight.size() / 10);
    const auto mean = [&](std::size_t from) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::size_t i = from; i < from + tenth; ++i) {
            r += platform::RedOf(byLight[i].second);
            g += platform::GreenOf(byLight[i].second);
            b += platform::BlueOf(byLight[i].second);
        }
        return platform::Rgb(static_cast<unsigned>(r / tenth), static_cast<unsigned>(g / tenth),
                             static_cast<unsigned>(b / tenth));
    };
    return {mean(0), mean(byLight.size() - tenth)};
}

// Towards black (keep of 10 parts) and towards white (the same share of what is left).
platform::Color Deeper(platform::Color c, unsigned keep) {
    // With keep 4 a channel of 200 becomes 80 here, while Paler turns it into 255 - 55 * 4 / 10 =
    // 233.
    return platform::Rgb(platform::RedOf(c) * keep / 10, platform::GreenOf(c) * keep / 10,
                         platform::BlueOf(c) * keep / 10);
}
platform::Color Paler(platform::Color c, unsigned keep) {
    const auto pale = [keep](unsigned v) { return 255 - (255 - v) * keep / 10; };
    return platform::Rgb(pale(platform::RedOf(c)), pale(platform::GreenOf(c)),
                         pale(platform::BlueOf(c)));
}

// Starts at the top of both scales, every pixel readable and the 21:1 contrast of black on white,
// so that ScoreOf can only lower it and the worst page decides.
struct Score {
    double share = 1.0;
    double decile = 21.0;
};

Score ScoreOf(const PageTextPixels& pages, platform::Color font) {
    Score s;
    for (const auto& page : pages) {
        const imaging::ContrastMeasure m = imaging::MeasureContrast(page, font);
        s.share = std::min(s.share, m.readableShare);
        s.decile = std::min(s.decile, m.worstDecile);
    }
    return s;
}

}  // namespace

std::vector<platform::Color> FontColorCandidates(const PageTextPixels& pages,
                                                 platform::Color templateColor) {
    const auto [dark, light] = DarkAndLightTones(pages);
    std::vector<platform::Color> candidates;
    // Order matters, since SuggestFontColor gives a tie to the earlier colour. The mask clears the
    // template colour's top byte, so an equal colour is recognised as a duplicate and left out.
    for (const platform::Color c :
         {platform::Rgb(0, 0, 0), platform::Rgb(255, 255, 255), templateColor & 0xFFFFFFu, dark,
          Deeper(dark, 4), light, Paler(light, 4)})
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end())
            candidates.push_back(c);
    return candidates;
}

platform::Color SuggestFontColor(const PageTextPixels& pages, platform::Color templateColor) {
    const std::vector<platform::Color> candidates = FontColorCandidates(pages, templateColor);
    platform::Color best = candidates.front();
    Score bestScore = ScoreOf(pages, best);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const Score s = ScoreOf(pages, candidates[i]);
        // The readable share counts first and the decile only breaks ties: a share of 0.95 with
        // decile 2 beats 0.90 with decile 3.
        if (s.share > bestScore.share ||
            (s.share == bestScore.share && s.decile > bestScore.decile)) {
            best = candidates[i];
            bestScore = s;
        }
    }
    return best;
}

std::vector<platform::Color> TemplateTextPixels(const skin::SkinWorkspace& workspace,
                                                const std::string& pageNumber,
                                                const platform::Surface& page) {
    const skin::PageTextLayout layout = skin::ReadPageTextLayout(
        skin::PageFilePath(workspace.m_strTemplateDir, "text", pageNumber, ".txt"));
    return imaging::TextAreaPixels(page, layout.Rectangles());
}

// Reads the template itself, so it needs no staged files; without a readable page-00 text it falls
// back on the workspace's present colour.
platform::Color TemplateFontColor(const skin::SkinWorkspace& workspace) {
    const auto prefix = platform::ReadFileStart(
        platform::ResolvePath(skin::PageFilePath(workspace.m_strTemplateDir, "text", "00", ".txt")),
        skin::kFontColorPrefixLength);
    if (!prefix)
        return workspace.m_crFontColor;
    return skin::ParseFontColor(*prefix);
}

PageTextPixels SkinTextPixelsSoFar(const skin::SkinWorkspace& workspace,
                                   const platform::Surface& current) {
    PageTextPixels pages;
    // Pages before the current index are read back from the staging folder, and one that does not
    // load is skipped. The current page comes last, from the surface passed in.
    const int done = std::min<int>(workspace.m_nPageIndex, skin::kMaxPages);
    for (int i = 0; i < done; ++i) {
        const std::string& number = workspace.m_aPageNumbers[static_cast<std::size_t>(i)];
        const platform::Surface staged = LoadBitmapSurface(StagedPagePath(workspace, number));
        if (!staged.IsEmpty())
            pages.push_back(TemplateTextPixels(workspace, number, staged));
    }
    pages.push_back(TemplateTextPixels(workspace, CurrentPageNumber(workspace), current));
    return pages;
}

}  // namespace wizard
