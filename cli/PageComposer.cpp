/*
 * Composes a page in the workspace's surfaces from a layout, a mask and a picture. ComposePage
 * loads the two bitmaps, draws m_picture onto the canvas, starts the mix from the layout and
 * blends. The caller must have loaded m_picture beforehand, and finds the page in m_dcMix.
 */
#include "cli/PageComposer.h"

#include <cstdint>
#include <utility>

#include "app/SkinConstants.h"
#include "cli/CliContext.h"
#include "imaging/BmpReader.h"
#include "imaging/ImageError.h"
#include "imaging/PageMixer.h"
#include "wizard/ComposeCanvas.h"

namespace cli {

namespace {

bool LoadBmpInto(const std::string& path, platform::Surface& surface) {
    imaging::DecodeResult result = imaging::ReadBmpFile(path);
    if (!result.ok()) {
        ReportFailure(path, imaging::ImageErrorName(result.error));
        return false;
    }
    // Reached only after a good decode, so a failed read leaves the surface as it was.
    surface = std::move(result.image.pixels);
    return true;
}

}  // namespace

bool ComposePage(app::SkinWorkspace& workspace, const std::string& templatePath,
                 const std::string& maskPath, const PageGeometry& geometry) {
    if (!LoadBmpInto(templatePath, workspace.m_dcTemplate))
        return false;
    if (!LoadBmpInto(maskPath, workspace.m_dcMask))
        return false;
    // The options' ranges are checked when parsed, so the 16-bit trackbar and scroll values
    // hold them.
    wizard::ComposeCanvas(workspace.m_dcCanvas, workspace.m_picture,
                          static_cast<std::int16_t>(geometry.scale),
                          static_cast<std::int16_t>(geometry.hpos),
                          static_cast<std::int16_t>(geometry.vpos), nullptr);
    // Has to follow the loading of the layout and come before the mixing steps, which work on the
    // workspace as a whole.
    workspace.m_dcMix = workspace.m_dcTemplate;
    platform::NullProgress progress;
    imaging::PrepareMixBuffers(workspace, progress);
    // Runs last, on the buffers just prepared, with the blend position converted to the balance
    // that MixPage takes.
    imaging::MixPage(workspace, imaging::BalanceFromBlendPos(geometry.blend));
    return true;
}

}  // namespace cli
