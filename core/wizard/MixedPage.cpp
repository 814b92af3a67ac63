#include "wizard/MixedPage.h"

#include "imaging/PageBitmapWriter.h"
#include "wizard/PageFiles.h"

namespace wizard {

void LoadBlendSources(skin::SkinWorkspace& workspace) {
    workspace.m_dcTemplate = LoadBitmapSurface(TemplatePagePath(workspace, "template"));
    if (workspace.m_dcTemplate.IsEmpty())
        workspace.m_dcMix =
            platform::Surface(skin::kPageWidth, skin::kPageHeight, platform::Rgb(255, 255, 255));
    else
        workspace.m_dcMix = workspace.m_dcTemplate;
    workspace.m_dcMask = LoadBitmapSurface(TemplatePagePath(workspace, "mask"));
}

bool WriteMixedPage(const skin::SkinWorkspace& workspace, int depth) {
    return imaging::WritePageBitmap(StagedPagePath(workspace), workspace.m_dcMix, depth);
}

std::int16_t AdvancePageIndex(skin::SkinWorkspace& workspace) {
    workspace.m_nPageIndex = static_cast<std::int16_t>(workspace.m_nPageIndex + 1);
    const bool pagesLeft =
        workspace.m_nPageIndex < workspace.m_nPageCount && workspace.m_nPageIndex < skin::kMaxPages;
    return pagesLeft ? skin::StepNextPage : skin::StepNext;
}

}  // namespace wizard
