/*
 * Builds the staged bitmaps of many pages at once. StagePages hands each page to a worker, where
 * StageOne reads the layout if the caller gave none, mixes the canvas over it, brings the mix to
 * its depth, writes the file and picks text pixels if asked. Each worker writes only the result
 * slot of its own index, so results keep the order of the input.
 */
#include "wizard/StagePages.h"

#include <new>

#include "imaging/Dither16.h"
#include "platform/ParallelWork.h"
#include "skin/AppFolders.h"
#include "wizard/PageFiles.h"
#include "wizard/SuggestFontColor.h"

namespace wizard {

namespace {

PageLayout ReadLayout(const std::string& templateDir, const std::string& number) {
    PageLayout page;
    page.number = number;
    page.unreadable =
        LoadPageLayout(skin::PageFilePath(templateDir, "template", number),
                       skin::PageFilePath(templateDir, "mask", number), page.layout, page.mask);
    return page;
}

void StageOne(const skin::SkinWorkspace& workspace, const PageToStage& page, bool dither,
              bool wantTextPixels, StagedPage& out) {
    out.path = StagedPagePath(workspace, page.number);
    PageLayout read;
    if (page.layout == nullptr)
        read = ReadLayout(workspace.m_strTemplateDir, page.number);
    // A layout read ahead is used through the caller's pointer, which must stay valid until
    // StagePages returns; a page's own read lives only as long as this call.
    const PageLayout& layout = page.layout != nullptr ? *page.layout : read;
    out.unreadable = layout.unreadable;
    if (out.unreadable)
        return;
    platform::Surface mix;
    MixOverLayout(layout.layout, layout.mask, *page.canvas, page.blend, mix);
    platform::Surface dithered;
    const platform::Surface& stored = imaging::PageForDepth(mix, page.depth, dither, dithered);
    out.writeError = imaging::WritePageBitmap(out.path, stored, page.depth);
    if (out.writeError != imaging::PageWriteError::None || !wantTextPixels)
        return;
    // Text pixels come from the colours as the depth stores them, so contrast is later judged on
    // what the file holds, not on the finer mix.
    platform::Surface shown;
    imaging::StoreAtDepth(stored, page.depth, shown);
    out.textPixels = TemplateTextPixels(workspace, page.number, shown);
}

}  // namespace

std::vector<PageLayout> LoadPageLayouts(const std::string& templateDir,
                                        const std::vector<std::string>& numbers, int threads) {
    std::vector<PageLayout> layouts(numbers.size());
    platform::ForEachInParallel(
        numbers.size(),
        [&](std::size_t i) {
            try {
                layouts[i] = ReadLayout(templateDir, numbers[i]);
            } catch (const std::bad_alloc&) {
                // Caught inside the worker, so running out of memory costs this page alone and its
                // slot still names the page and file.
                layouts[i].number = numbers[i];
                layouts[i].unreadable =
                    PageLoadFailure{skin::PageFilePath(templateDir, "template", numbers[i]),
                                    imaging::ImageError::OutOfMemory};
            }
        },
        threads);
    return layouts;
}

std::vector<StagedPage> StagePages(const skin::SkinWorkspace& workspace,
                                   const std::vector<PageToStage>& pages, bool dither,
                                   bool wantTextPixels, const std::function<bool()>& stop) {
    std::vector<StagedPage> staged(pages.size());
    platform::ForEachInParallel(pages.size(), [&](std::size_t i) {
        if (stop && stop())
            return;
        // Set before the work starts: a page that fails stays distinct from one that stop() kept
        // from beginning.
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
