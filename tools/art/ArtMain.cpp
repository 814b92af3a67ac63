// paltrune_art: draws the application's own pictures and sample templates into a folder tree
// (resources/ and templates/). Everything is procedural and seeded, so a run reproduces the
// committed files byte for byte.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "tools/art/AppIcon.h"
#include "tools/art/ClassicTemplate.h"
#include "tools/art/ClockfaceTemplate.h"
#include "tools/art/FrameTemplate.h"
#include "tools/art/HorizonTemplate.h"
#include "tools/art/JpegFile.h"
#include "tools/art/Landscape.h"
#include "tools/art/NightfallTemplate.h"
#include "tools/art/PngFile.h"
#include "tools/art/TemplateTexts.h"
#include "tools/art/TilesTemplate.h"

namespace fs = std::filesystem;

namespace {

// Every picture and text goes out through this class, which keeps going after a failure: the
// failed path is reported on stderr, the remaining files are still attempted, and main reads the
// collected result once at the end through Ok().
class ArtWriter {
  public:
    explicit ArtWriter(fs::path root) : m_root(std::move(root)) {}

    bool Ok() const { return m_ok; }

    // Binary mode matters for the template texts as well as the pictures: they already carry
    // "\r\n", and text mode on Windows would expand each "\n" again. An existing file is
    // truncated, so a shorter result leaves no old tail behind.
    void Bytes(const std::string& rel, const std::string& bytes) {
        fs::path path = Prepare(rel);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so an error that shows up only on the final
        // write, such as a full disk, still sets the stream's fail state.
        out.close();
        if (!out)
            Fail(rel, "cannot write");
    }
    void Bitmap(const std::string& rel, const platform::Surface& surface) {
        if (const auto error = imaging::WritePageBitmap(Prepare(rel).string(), surface, 24);
            error != imaging::PageWriteError::None)
            Fail(rel, std::string(imaging::PageWriteErrorName(error)));
    }
    void Jpeg(const std::string& rel, const platform::Surface& surface) {
        std::string reason;
        if (!art::WriteJpeg(Prepare(rel).string(), surface, 90, &reason))
            Fail(rel, reason);
    }

  private:
    // The error code is deliberately left unread: if the folder could not be made, opening the
    // file in it fails too, and Bytes reports that against the file's own name.
    fs::path Prepare(const std::string& rel) {
        fs::path path = m_root / rel;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        return path;
    }
    void Fail(const std::string& rel, const std::string& reason) {
        std::fprintf(stderr, "paltrune_art: %s: %s\n", rel.c_str(), reason.c_str());
        m_ok = false;
    }

    fs::path m_root;
    // Starts true and is only ever cleared by Fail, so a later success cannot hide an earlier
    // failure.
    bool m_ok = true;
};

// Zero-padded page number for file names: 0 gives "00", 12 gives "12", 99 stays "99".
std::string Two(int page) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", page);
    return buf;
}

// Filled by position in main's brace lists, so reordering the fields means reordering each of
// those lists.
struct TemplateRecipe {
    std::string name;
    // Must not be empty, because WriteTemplate takes the front entry for preview.bmp.
    std::vector<int> pages;  // 99 last: the skin's preview, blended like every page, and its
                             // description
    std::function<art::PageArt(int)> paint;
    // Not called for page 99, whose text file holds the description instead.
    std::function<std::string(int)> text;
    std::string description;
};

// Three files per page plus one preview: Classic with pages 0, 1, 2 and 99 yields 4 × 3 + 1 = 13
// files, among them template02.bmp, mask02.bmp and text02.txt. The canvas is needed only for the
// preview.
void WriteTemplate(ArtWriter& out, const TemplateRecipe& t, const platform::Surface& canvas) {
    const std::string dir = "templates/" + t.name + "/";
    for (int page : t.pages) {
        art::PageArt art = t.paint(page);
        out.Bitmap(dir + "template" + Two(page) + ".bmp", art.layout);
        out.Bitmap(dir + "mask" + Two(page) + ".bmp", art.mask);
        out.Bytes(dir + "text" + Two(page) + ".txt", page == 99 ? t.description : t.text(page));
    }
    // The first page is painted afresh here, which costs a second pass but gives the same picture
    // as long as the painters depend on nothing but the page number.
    out.Bitmap(dir + "preview.bmp", art::BlendThroughMask(t.paint(t.pages.front()), canvas));
}

std::string IconBytes() {
    std::vector<std::uint8_t> bytes =
        art::EncodeIcon({art::PaintAppIcon(32), art::PaintAppIcon(16)});
    return std::string(bytes.begin(), bytes.end());
}

// The icon image with its transparency as alpha, for toolkits that take PNG.
std::string IconPng(int size) {
    // Palette indices are expanded to four bytes per pixel in the same top-row-first order that
    // EncodePng expects, so no row flipping is needed.
    art::IconImage icon = art::PaintAppIcon(size);
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < icon.index.size(); ++i) {
        platform::Color c = icon.palette[icon.index[i]];
        bool clear = icon.transparent[i];
        // Transparent pixels become 0,0,0,0, so the palette colour beneath them does not leak into
        // the PNG; the others get full alpha.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(clear ? 0 : platform::RedOf(c)),
                                 static_cast<std::uint8_t>(clear ? 0 : platform::GreenOf(c)),
                                 static_cast<std::uint8_t>(clear ? 0 : platform::BlueOf(c)),
                                 static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
    std::vector<std::uint8_t> bytes = art::EncodePng(size, size, rgba);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: paltrune_art OUTPUT_DIR\n"
                     "Writes resources/ and templates/ under OUTPUT_DIR.\n");
        // Status 2 marks wrong usage, apart from the 1 returned when a file could not be written.
        return 2;
    }
    ArtWriter out(argv[1]);
    const art::FloatImage landscape = art::PaintLandscape(960, 720);
    // Cut once and shared by the six template previews and intro131.bmp, so they all show the same
    // part of the landscape.
    const platform::Surface canvas = art::PageCanvas(landscape);

    out.Bytes("resources/paltrune.ico", IconBytes());
    // The larger rendering for the desktop's icon theme.
    out.Bytes("resources/paltrune128.png", IconPng(128));
    out.Bytes("resources/paltrune32.png", IconPng(32));
    out.Bytes("resources/paltrune16.png", IconPng(16));
    out.Jpeg("resources/landscape.jpg", landscape.ToSurface());
    // The intro page's picture keeps the photograph's middle at 180 × 149.
    const int cut = landscape.Height() * 180 / 149;
    // With a height of 720 the cut is 720 × 180 / 149 = 869 pixels wide, starting at (960 - 869) /
    // 2 = 45. That block has nearly the proportions of 180 × 149, so Reduced shrinks both
    // directions by about 4.83 and does not distort the picture.
    out.Bitmap("resources/intro130.bmp",
               landscape.Cropped((landscape.Width() - cut) / 2, 0, cut, landscape.Height())
                   .Reduced(180, 149)
                   .ToSurface());
    // The menu page is painted once for two intro pictures: 129 shows the bare layout, 131 the
    // same layout blended with the landscape. 120 × 147 is half the canvas's 240 × 294.
    art::PageArt menu = art::PaintClassicPage(0);
    out.Bitmap("resources/intro129.bmp",
               art::FloatImage::FromSurface(menu.layout).Reduced(120, 147).ToSurface());
    out.Bitmap("resources/intro131.bmp",
               art::FloatImage::FromSurface(art::BlendThroughMask(menu, canvas))
                   .Reduced(120, 147)
                   .ToSurface());

    WriteTemplate(out,
                  {"Classic",
                   {0, 1, 2, 99},
                   art::PaintClassicPage,
                   art::ClassicPageText,
                   art::ClassicDescription()},
                  canvas);
    WriteTemplate(out,
                  {"Horizon",
                   {0, 1, 2, 3, 99},
                   art::PaintHorizonPage,
                   art::HorizonPageText,
                   art::HorizonDescription()},
                  canvas);
    WriteTemplate(
        out,
        {"Tiles", {0, 1, 99}, art::PaintTilesPage, art::TilesPageText, art::TilesDescription()},
        canvas);
    WriteTemplate(out,
                  {"Nightfall",
                   {0, 1, 99},
                   art::PaintNightfallPage,
                   art::NightfallPageText,
                   art::NightfallDescription()},
                  canvas);
    WriteTemplate(
        out,
        {"Frame", {0, 1, 99}, art::PaintFramePage, art::FramePageText, art::FrameDescription()},
        canvas);
    WriteTemplate(out,
                  {"Clockface",
                   {0, 1, 99},
                   art::PaintClockfacePage,
                   art::ClockfacePageText,
                   art::ClockfaceDescription()},
                  canvas);
    return out.Ok() ? 0 : 1;
}
