/*
 * Loads a page's template and mask into the workspace, writes the mixed result and moves on to the
 * next page.
 */
#include "wizard/MixedPage.h"

#include "imaging/PageBitmapWriter.h"
#include "wizard/PageFiles.h"

namespace wizard {

// The mix starts as the template, or as a blank white page when no template could be loaded.
void LoadBlendSources(app::SkinWorkspace& workspace) {
    workspace.m_dcTemplate = LoadBitmapSurface(TemplatePagePath(workspace, "template"));
    if (workspace.m_dcTemplate.IsEmpty())
        workspace.m_dcMix =
            platform::Surface(app::kPageWidth, app::kPageHeight, platform::Rgb(255, 255, 255));
    else
        workspace.m_dcMix = workspace.m_dcTemplate;
    workspace.m_dcMask = LoadBitmapSurface(TemplatePagePath(workspace, "mask"));
}

bool WriteMixedPage(const app::SkinWorkspace& workspace, int depth) {
    return imaging::WritePageBitmap(StagedPagePath(workspace), workspace.m_dcMix, depth);
}

// The index moves on even after the last page. With two pages, 0 becomes 1 and returns
// StepNextPage; 1 becomes 2 and returns StepNext.
std::int16_t AdvancePageIndex(app::SkinWorkspace& workspace) {
    workspace.m_nPageIndex = static_cast<std::int16_t>(workspace.m_nPageIndex + 1);
    const bool pagesLeft =
        workspace.m_nPageIndex < workspace.m_nPageCount && workspace.m_nPageIndex < app::kMaxPages;
    return pagesLeft ? app::StepNextPage : app::StepNext;
}

}  // namespace wizard
