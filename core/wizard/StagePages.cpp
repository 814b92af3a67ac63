#include "wizard/StagePages.h"

#include <new>

#include "imaging/Dither16.h"
#include "platform/ParallelWork.h"
#include "wizard/PageFiles.h"
#include "wizard/SuggestFontColor.h"

namespace wizard {

namespace {

void StageOne(const skin::SkinWorkspace& workspace, const PageToStage& page, bool dither,
              bool wantTextPixels, StagedPage& out) {
    out.path = StagedPagePath(workspace, page.number);
    platform::Surface layout;
    platform::Surface mask;
    out.unreadable = LoadPageLayout(TemplatePagePath(workspace, "template", page.number),
                                    TemplatePagePath(workspace, "mask", page.number), layout, mask);
    if (out.unreadable)
        return;
    platform::Surface mix;
    MixOverLayout(layout, mask, *page.canvas, page.blend, mix);
    platform::Surface dithered;
    const platform::Surface& stored = imaging::PageForDepth(mix, page.depth, dither, dithered);
    out.writeError = imaging::WritePageBitmap(out.path, stored, page.depth);
    if (out.writeError != imaging::PageWriteError::None || !wantTextPixels)
        return;
    platform::Surface shown;
    imaging::StoreAtDepth(stored, page.depth, shown);
    out.textPixels = TemplateTextPixels(workspace, page.number, shown);
}

}  // namespace

std::vector<StagedPage> StagePages(const skin::SkinWorkspace& workspace,
                                   const std::vector<PageToStage>& pages, bool dither,
                                   bool wantTextPixels, const std::function<bool()>& stop) {
    std::vector<StagedPage> staged(pages.size());
    platform::ForEachInParallel(pages.size(), [&](std::size_t i) {
        if (stop && stop())
            return;
        staged[i].begun = true;
        try {
            StageOne(workspace, pages[i], dither, wantTextPixels, staged[i]);
        } catch (const std::bad_alloc&) {
            staged[i].writeError = imaging::PageWriteError::OutOfMemory;
        }
    });
    return staged;
}

}  // namespace wizard
