/*
 * Carries one skin page through the blend step on the shared workspace. LoadBlendSources fills the
 * template, mask and mix surfaces, PrepareMixBuffers turns mask, canvas and template into three
 * buffers, and MixPage makes m_dcMix from those buffers for a given balance. The buffers are not
 * refreshed by MixPage, so after a new mask, canvas or template PrepareMixBuffers has to run
 * first. WriteMixedPage and MixedPageAsStored read m_dcMix, and AdvancePageIndex then moves to the
 * next page.
 */
#include "wizard/MixedPage.h"

#include "imaging/Dither16.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "wizard/PageFiles.h"

namespace wizard {

void LoadBlendSources(skin::SkinWorkspace& workspace) {
    const std::string page = CurrentPageNumber(workspace);
    workspace.m_dcTemplate = LoadBitmapSurface(TemplatePagePath(workspace, "template", page));
    if (workspace.m_dcTemplate.IsEmpty())
        workspace.m_dcMix = platform::Surface(imaging::kPageWidth, imaging::kPageHeight,
                                              platform::Rgb(255, 255, 255));
    else
        workspace.m_dcMix = workspace.m_dcTemplate;
    workspace.m_dcMask = LoadBitmapSurface(TemplatePagePath(workspace, "mask", page));
}

bool WriteMixedPage(const skin::SkinWorkspace& workspace, int depth, bool dither) {
    platform::Surface dithered;
    return imaging::WritePageBitmap(
               StagedPagePath(workspace, CurrentPageNumber(workspace)),
               imaging::PageForDepth(workspace.m_dcMix, depth, dither, dithered),
               depth) == imaging::PageWriteError::None;
}

void MixedPageAsStored(const skin::SkinWorkspace& workspace, int depth, bool dither,
                       platform::Surface& shown) {
    platform::Surface dithered;
    // The same PageForDepth call as in WriteMixedPage; the two must change together, or the
    // preview no longer matches the file.
    imaging::StoreAtDepth(imaging::PageForDepth(workspace.m_dcMix, depth, dither, dithered), depth,
                          shown);
}

std::int16_t AdvancePageIndex(skin::SkinWorkspace& workspace) {
    workspace.m_nPageIndex = static_cast<std::int16_t>(workspace.m_nPageIndex + 1);
    // Tested after the step: with three pages, index 0 becomes 1 and 1 becomes 2 with
    // StepNextPage, then 2 becomes 3 with StepNext.
    const bool pagesLeft =
        workspace.m_nPageIndex < workspace.m_nPageCount && workspace.m_nPageIndex < skin::kMaxPages;
    return pagesLeft ? wizard::StepNextPage : wizard::StepNext;
}

namespace {

// The wizard driver allocates the buffers; a caller that did not gets them here rather than a
// write past an empty vector.
void EnsureMixBuffers(skin::SkinWorkspace& workspace) {
    // Buffers only grow and are left alone when large enough, so the call from MixPage keeps what
    // PrepareMixBuffers put in them.
    if (workspace.m_pMaskWeights.size() < imaging::kMixBufferElements)
        workspace.m_pMaskWeights.resize(imaging::kMixBufferElements);
    if (workspace.m_pPictureColors.size() < imaging::kMixBufferElements)
        workspace.m_pPictureColors.resize(imaging::kMixBufferElements);
    if (workspace.m_pTemplateColors.size() < imaging::kMixBufferElements)
        workspace.m_pTemplateColors.resize(imaging::kMixBufferElements);
}

}  // namespace

void PrepareMixBuffers(skin::SkinWorkspace& workspace, platform::ProgressSink& progress) {
    EnsureMixBuffers(workspace);
    imaging::PrepareMixBuffers(workspace.m_dcMask, workspace.m_dcCanvas, workspace.m_dcTemplate,
                               workspace.m_pMaskWeights.data(), workspace.m_pPictureColors.data(),
                               workspace.m_pTemplateColors.data(), progress);
}

void MixPage(skin::SkinWorkspace& workspace, float c) {
    EnsureMixBuffers(workspace);
    imaging::MixPage(c, workspace.m_pMaskWeights.data(), workspace.m_pPictureColors.data(),
                     workspace.m_pTemplateColors.data(), workspace.m_dcMix);
}

}  // namespace wizard
