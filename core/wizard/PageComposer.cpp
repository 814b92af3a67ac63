/*
 * Makes one skin page in a single pass, without the blend page's buffers. ComposePage runs the
 * other functions in a fixed order, layout and mask, then canvas, then mix, and stops at the first
 * failure. The surfaces filled up to then keep their new contents, while m_dcMix is touched only
 * by the last step and so still holds its earlier page.
 */
#include "wizard/PageComposer.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "imaging/ImageError.h"
#include "imaging/PageMixer.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/PathResolve.h"
#include "wizard/ComposeCanvas.h"
#include "wizard/MixedPage.h"

namespace wizard {

namespace {

std::optional<PageLoadFailure> LoadBmpInto(const std::string& path, platform::Surface& surface) {
    imaging::DecodeResult result = imaging::ReadBmpFile(platform::ResolvePath(path));
    // On failure surface keeps its old pixels, and the path comes back as the caller gave it, not
    // as resolved.
    if (!result.ok())
        return PageLoadFailure{path, result.error};
    surface = std::move(result.image.pixels);
    return std::nullopt;
}

}  // namespace

std::optional<PageLoadFailure> LoadPageLayout(const std::string& templatePath,
                                              const std::string& maskPath,
                                              platform::Surface& layout, platform::Surface& mask) {
    if (auto failure = LoadBmpInto(templatePath, layout))
        return failure;
    return LoadBmpInto(maskPath, mask);
}

void MixOverLayout(const platform::Surface& layout, const platform::Surface& mask,
                   const platform::Surface& canvas, int blend, platform::Surface& mix) {
    // This copy gives mix its size before the mixer writes to it; layout itself stays unchanged
    // and is read as a source.
    mix = layout;
    imaging::MixSurfaces(imaging::BalanceFromBlendPos(blend), mask, canvas, layout, mix);
}

imaging::ImageError DrawPageCanvas(platform::Surface& canvas,
                                   const imaging::CLoadedPicture& picture,
                                   const PageGeometry& geometry) {
    // The options' ranges are checked when parsed, so the 16-bit trackbar and scroll values
    // hold them.
    ComposeCanvas(canvas, picture, static_cast<std::int16_t>(geometry.scale),
                  static_cast<std::int16_t>(geometry.hpos),
                  static_cast<std::int16_t>(geometry.vpos), nullptr);
    // Asked only after drawing, since a picture decoded on draw has no error to tell before that.
    // The nullptr above leaves out the mask view, so the canvas holds the bare picture and the
    // mask takes effect only in MixOverLayout.
    return picture.LastError();
}

std::optional<PageLoadFailure> ComposePage(skin::SkinWorkspace& workspace,
                                           const std::string& templatePath,
                                           const std::string& maskPath,
                                           const PageGeometry& geometry) {
    if (auto failure =
            LoadPageLayout(templatePath, maskPath, workspace.m_dcTemplate, workspace.m_dcMask))
        return failure;
    // The empty path marks the failure as the picture's own, where LoadPageLayout's failures carry
    // the path of a file.
    if (const imaging::ImageError e =
            DrawPageCanvas(workspace.m_dcCanvas, workspace.m_picture, geometry);
        e != imaging::ImageError::None)
        return PageLoadFailure{std::string(), e};
    MixOverLayout(workspace.m_dcTemplate, workspace.m_dcMask, workspace.m_dcCanvas, geometry.blend,
                  workspace.m_dcMix);
    return std::nullopt;
}

}  // namespace wizard
