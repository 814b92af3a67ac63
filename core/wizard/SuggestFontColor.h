#pragma once
// A font colour that reads on the pages of a skin: the best of black, white, the template's own
// colour and a few tones of the pages themselves, by the contrast of their text areas.
#include <string>
#include <vector>

#include "imaging/TextContrast.h"
#include "platform/Surface.h"
#include "skin/SkinWorkspace.h"

namespace wizard {

// The text-area pixels of one page each.
using PageTextPixels = std::vector<std::vector<platform::Color>>;

// Black, white, templateColor, and a dark and a light tone of the pages' pixels with a deeper
// and a paler one of each; in that order, without repeats.
std::vector<platform::Color> FontColorCandidates(const PageTextPixels& pages,
                                                 platform::Color templateColor);

// The candidate whose worst page has the largest readable share, then the largest worst-decile
// ratio; the earlier candidate on a tie.
platform::Color SuggestFontColor(const PageTextPixels& pages, platform::Color templateColor);

// The pixels of page inside the text areas that the template's text file of pageNumber gives
// (the whole page when it gives none).
std::vector<platform::Color> TemplateTextPixels(const skin::SkinWorkspace& workspace,
                                                const std::string& pageNumber,
                                                const platform::Surface& page);

// The colour the template's page-00 text file starts with; the workspace's when it has none.
platform::Color TemplateFontColor(const skin::SkinWorkspace& workspace);

// The pages so far (the staged bitmaps before the page index) and current, the page being
// blended, as the suggestion weighs them in the wizard.
PageTextPixels SkinTextPixelsSoFar(const skin::SkinWorkspace& workspace,
                                   const platform::Surface& current);

}  // namespace wizard
