#include "cli/ComposeCommand.h"

#include <cstdint>
#include <utility>

#include "app/SkinConstants.h"
#include "app/SkinWorkspace.h"
#include "imaging/BmpReader.h"
#include "imaging/ImageError.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "wizard/ComposeCanvas.h"

namespace cli {

CLI::App* SetupCompose(CLI::App& app, ComposeOptions& options) {
    CLI::App* sub = app.add_subcommand(
        "compose", "Compose one page from a layout image, its mask and a picture");
    sub->add_option("--template", options.templatePath, "Layout image (templateNN.bmp)")
        ->required();
    sub->add_option("--mask", options.maskPath, "Mask (maskNN.bmp)")->required();
    sub->add_option("--picture", options.picturePath, "Picture: BMP, JPEG or GIF")->required();
    sub->add_option("-o,--output", options.outputPath, "Page bitmap to write")->required();
    sub->add_option("--scale", options.scale, "Scale: the picture is drawn at 100/N of its size")
        ->check(CLI::Range(100, 800))
        ->capture_default_str();
    sub->add_option(
           "--hpos", options.hpos,
           "Horizontal position: 0 and 100 put the picture just off the page, 50 centres it")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    sub->add_option("--vpos", options.vpos,
                    "Vertical position: 0 and 100 put the picture just off the page, 50 centres it")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    sub->add_option("--blend", options.blend, "Blend, 0 (layout alone) ... 200 (picture alone)")
        ->check(CLI::Range(0, 200))
        ->capture_default_str();
    sub->add_option("--depth", options.depth, "Bits per pixel of the page file")
        ->check(CLI::IsMember({16, 24}))
        ->capture_default_str();
    return sub;
}

namespace {

// The wizard goes on without a layout or a mask it cannot load; for one page from a script an
// error is clearer than a page mixed with white.
bool LoadBmpInto(const std::string& path, platform::Surface& surface) {
    imaging::DecodeResult result = imaging::ReadBmpFile(path);
    if (!result.ok()) {
        ReportFailure(path, imaging::ImageErrorName(result.error));
        return false;
    }
    surface = std::move(result.image.pixels);
    return true;
}

}  // namespace

int RunCompose(const ComposeOptions& options, const CommonOptions&) {
    app::SkinWorkspace workspace;
    if (!workspace.m_picture.LoadFromFile(options.picturePath))
        return ReportFailure(options.picturePath,
                             imaging::ImageErrorName(workspace.m_picture.LastError()));
    if (!LoadBmpInto(options.templatePath, workspace.m_dcTemplate))
        return kExitFailure;
    if (!LoadBmpInto(options.maskPath, workspace.m_dcMask))
        return kExitFailure;

    // The ranges are checked at parsing, so the 16-bit trackbar and scroll values hold them.
    wizard::ComposeCanvas(
        workspace.m_dcCanvas, workspace.m_picture, static_cast<std::int16_t>(options.scale),
        static_cast<std::int16_t>(options.hpos), static_cast<std::int16_t>(options.vpos), nullptr);

    // The mix surface takes the layout image's size and starts as the layout image.
    workspace.m_dcMix = workspace.m_dcTemplate;
    workspace.m_pMaskWeights.assign(app::kMixBufferElements, 0.0f);
    workspace.m_pPictureColors.assign(app::kMixBufferElements, 0);
    workspace.m_pTemplateColors.assign(app::kMixBufferElements, 0);
    platform::NullProgress progress;
    imaging::PrepareMixBuffers(workspace, progress);
    imaging::MixPage(workspace, imaging::BalanceFromBlendPos(options.blend));

    std::string reason;
    if (!imaging::WritePageBitmap(options.outputPath, workspace.m_dcMix, options.depth, &reason))
        return ReportFailure(options.outputPath, reason);
    return kExitOk;
}

}  // namespace cli
