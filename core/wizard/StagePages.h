#pragma once
// The pages of a skin built in one go, as the command line builds them: once each page's canvas
// is drawn (in turn, by the one thread that holds the picture), no page depends on another, so
// their layouts, mixes and staged files are made side by side.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "platform/Surface.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageComposer.h"

namespace wizard {

// A page's layout image and mask as read from its template.
struct PageLayout {
    std::string number;
    std::optional<PageLoadFailure> unreadable;
    platform::Surface layout;
    platform::Surface mask;
};

// Every page's layout image and mask, read side by side on at most `threads` threads (0: the
// usable cores); one a page, in the order given.
std::vector<PageLayout> LoadPageLayouts(const std::string& templateDir,
                                        const std::vector<std::string>& numbers, int threads = 0);

struct PageToStage {
    std::string number;  // "00" ... "99"
    // The picture as the page shows it; pages with one picture and one geometry share it.
    std::shared_ptr<const platform::Surface> canvas;
    int blend = 100;
    int depth = 16;
    const PageLayout* layout = nullptr;  // read already; else read here
};

struct StagedPage {
    bool begun = false;                         // false when stop() said so before it began
    std::optional<PageLoadFailure> unreadable;  // the layout image or the mask
    std::string path;                           // the staged page bitmap
    imaging::PageWriteError writeError = imaging::PageWriteError::None;
    std::vector<platform::Color> textPixels;  // its text areas as stored, when asked for

    bool Staged() const {
        return begun && !unreadable && writeError == imaging::PageWriteError::None;
    }
};

// Mixes every page over its layout image through its mask, at its depth (dithered where asked),
// and writes it into the staging folder; one result a page, in the order given. A page that
// fails leaves the others to be made. stop is asked before each page begins.
std::vector<StagedPage> StagePages(const skin::SkinWorkspace& workspace,
                                   const std::vector<PageToStage>& pages, bool dither,
                                   bool wantTextPixels, const std::function<bool()>& stop);

}  // namespace wizard
