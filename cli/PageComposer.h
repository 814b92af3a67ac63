#pragma once
// One skin page as the crop and blend pages make it, for compose and build.
#include <string>

#include "app/SkinWorkspace.h"

namespace cli {

struct PageGeometry {
    int scale = 100;  // the crop page's starting values
    int hpos = 50;
    int vpos = 50;
    int blend = 100;  // the blend page's starting value
};

// Loads the layout image and the mask into the workspace, composes the canvas from its picture,
// gives the mix surface the layout image's size and pixels, prepares the buffers (allocating
// them when the workspace has none) and mixes. The wizard goes on without a layout or a mask it
// cannot load; here that is reported (file and reason on stderr) and false returned, since a
// page mixed with white is no use to a script.
bool ComposePage(app::SkinWorkspace& workspace, const std::string& templatePath,
                 const std::string& maskPath, const PageGeometry& geometry);

}  // namespace cli
