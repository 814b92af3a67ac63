#pragma once
// One skin page as the crop and blend pages make it, for compose and build.
#include <optional>
#include <string>

#include "imaging/CLoadedPicture.h"
#include "imaging/ImageError.h"
#include "platform/Surface.h"
#include "skin/SkinWorkspace.h"

namespace wizard {

struct PageGeometry {
    int scale = 100;  // the crop page's starting values
    int hpos = 50;
    int vpos = 50;
    int blend = 100;  // the blend page's starting value
};

// A layout image or mask that could not be read, or the picture (no path) when it is decoded on
// draw and its drawn part could not be.
struct PageLoadFailure {
    std::string path;
    imaging::ImageError error;
};

// Reads a page's layout image and mask.
[[nodiscard]] std::optional<PageLoadFailure> LoadPageLayout(const std::string& templatePath,
                                                            const std::string& maskPath,
                                                            platform::Surface& layout,
                                                            platform::Surface& mask);

// The canvas cleared to white and the picture drawn on it at the page's scale and position; the
// picture's error where one decoded on draw meets damage only now, else None.
[[nodiscard]] imaging::ImageError DrawPageCanvas(platform::Surface& canvas,
                                                 const imaging::CLoadedPicture& picture,
                                                 const PageGeometry& geometry);

// The canvas mixed through the mask over the layout image into mix, which takes the layout's
// size and pixels first. Mixed once, so straight from the surfaces: the bytes the blend page's
// buffers give.
void MixOverLayout(const platform::Surface& layout, const platform::Surface& mask,
                   const platform::Surface& canvas, int blend, platform::Surface& mix);

// Loads the layout image and the mask into the workspace, composes the canvas from its picture,
// gives the mix surface the layout image's size and pixels and mixes, as the blend page's buffers
// would (the workspace's buffers are left alone). The wizard goes on without a layout or a mask
// it cannot load; here it is an error, since a page mixed with white is no use to a script, so
// the file that failed comes back.
[[nodiscard]] std::optional<PageLoadFailure> ComposePage(skin::SkinWorkspace& workspace,
                                                         const std::string& templatePath,
                                                         const std::string& maskPath,
                                                         const PageGeometry& geometry);

}  // namespace wizard
