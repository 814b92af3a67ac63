/*
 * Turns the command line of one subcommand into a single composed page bitmap, written to a file
 * or standard output. SetupCompose binds the options to a ComposeOptions object, and the callback
 * passes it to RunCompose and stores the returned exit code in the Invocation. RunCompose loads
 * the picture first, because the scale can only be judged against its pixel size. It then composes
 * into the workspace's m_dcMix, and that surface is brought to the chosen depth and written out.
 */
#include "cli/ComposeCommand.h"

#include <memory>
#include <string>

#include "imaging/Dither16.h"
#include "imaging/ImageError.h"
#include "imaging/PageBitmapWriter.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageComposer.h"
#include "wizard/ScaleRange.h"

namespace cli {
namespace {

struct ComposeOptions {
    std::string templatePath;
    std::string maskPath;
    std::string picturePath;
    std::string outputPath;
    // No option writes geometry.scale directly; RunCompose fills it in from the scale text below.
    wizard::PageGeometry geometry;
    // Kept as text because "fit" is accepted beside a number, and neither can be settled before
    // the picture's size is known.
    std::string scale = "100";
    int depth = 16;
    bool dither = false;
};

// CLI11 keeps references to the fields bound here, so options must outlive the parsing. The empty
// descriptions keep each validator's own wording out of the help, where the option text already
// gives the range.
void AddGeometryOptions(CLI::App& sub, ComposeOptions& options) {
    wizard::PageGeometry& geometry = options.geometry;
    sub.add_option("--scale", options.scale,
                   "Scale: the picture is drawn at 100/N of its size; 100 ... 800, or up to the "
                   "scale that fits the whole picture, or fit")
        ->check(ScaleValidator().description(""))
        ->type_name("N|fit")
        ->capture_default_str();
    sub.add_option("--hpos", geometry.hpos,
                   "Horizontal position: 0 and 100 put the picture just off the page, 50 "
                   "centres it")
        ->check(CLI::Range(0, 100).description(""))
        ->capture_default_str();
    sub.add_option("--vpos", geometry.vpos,
                   "Vertical position: 0 and 100 put the picture just off the page, 50 centres "
                   "it")
        ->check(CLI::Range(0, 100).description(""))
        ->capture_default_str();
    sub.add_option("--blend", geometry.blend, "Blend, 0 (layout alone) ... 200 (picture alone)")
        ->check(CLI::Range(0, 200).description(""))
        ->capture_default_str();
}

int RunCompose(const ComposeOptions& options) {
    // Tested before an image is loaded, so a refused output ends the command at once.
    if (RefusesBinaryOnTerminal(options.outputPath))
        return kExitFailure;
    skin::SkinWorkspace workspace;
    workspace.m_picture.SetDecodeOnDraw(true);
    if (!workspace.m_picture.LoadFromFile(options.picturePath))
        return ReportFailure(options.picturePath,
                             imaging::ImageErrorName(workspace.m_picture.LastError()));
    const imaging::PixelSize size = workspace.m_picture.GetPixelSize(workspace.m_dcCanvas);
    std::string reason;
    const auto scale = wizard::ParseScale(options.scale, size.cx, size.cy, &reason);
    // An unusable scale is a mistake in the arguments, so it exits with kExitUsage and the value
    // returned by ReportFailure is dropped.
    if (!scale) {
        ReportFailure(options.picturePath, reason);
        return kExitUsage;
    }
    // The options are const here, so the parsed scale goes into a copy.
    wizard::PageGeometry geometry = options.geometry;
    geometry.scale = *scale;
    if (auto failure =
            wizard::ComposePage(workspace, options.templatePath, options.maskPath, geometry))
        return ReportFailure(failure->path.empty() ? options.picturePath : failure->path,
                             imaging::ImageErrorName(failure->error));
    // Handed to PageForDepth by reference, so it is declared ahead of the if statement and
    // outlives the write.
    platform::Surface dithered;
    if (const auto error = imaging::WritePageBitmapOutput(
            options.outputPath,
            imaging::PageForDepth(workspace.m_dcMix, options.depth, options.dither, dithered),
            options.depth);
        error != imaging::PageWriteError::None)
        return ReportFailure(options.outputPath, imaging::PageWriteErrorName(error));
    return kExitOk;
}

}  // namespace

void SetupCompose(CLI::App& app, Invocation& invocation) {
    // Shared with the callback, which runs after this function has returned; its copy of the
    // pointer keeps the bound fields alive.
    auto options = std::make_shared<ComposeOptions>();
    CLI::App* sub = app.add_subcommand(
        "compose", "Compose one page from a layout image, its mask and a picture");
    sub->add_option("--template", options->templatePath, "Layout image (templateNN.bmp)")
        ->required();
    sub->add_option("--mask", options->maskPath, "Mask (maskNN.bmp)")->required();
    sub->add_option("--picture", options->picturePath,
                    "Picture: BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF")
        ->required();
    sub->add_option("-o,--output", options->outputPath,
                    "Page bitmap to write; - for standard output")
        ->required();
    AddGeometryOptions(*sub, *options);
    sub->add_option("--depth", options->depth, "Bits per pixel of the page file")
        ->check(CLI::IsMember({16, 24}).description(""))
        ->type_name("16|24")
        ->capture_default_str();
    sub->add_flag("--dither", options->dither,
                  "Smooth colours: diffuse the error of a 16-bit page (no effect at 24 bits)");
    sub->callback([options, &invocation] { invocation.exitCode = RunCompose(*options); });
}

}  // namespace cli
