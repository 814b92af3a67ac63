/*
 * Encodes a surface as PNG in memory, then hands the finished bytes to the output writer. libpng
 * pushes its output through a callback into a vector, one converted row at a time. An empty vector
 * is the failure signal between the two steps, so a failed encoding never reaches the output.
 */
#include "imaging/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <memory>

#include "platform/OutputFile.h"

namespace imaging {

namespace {

// Frees both libpng structs on every return path. The info pointer lives in the deleter and may
// still be null if its creation failed.
struct PngWriteDeleter {
    png_infop info = nullptr;
    void operator()(png_structp png) { png_destroy_write_struct(&png, &info); }
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passing null instead would select libpng's default flush, which treats the I/O pointer, here a
// vector, as a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const platform::Surface& surface, std::string* reason) {
    if (surface.IsEmpty()) {
        if (reason)
            *reason = "nothing to write";
        return {};
    }
    std::unique_ptr<png_struct, PngWriteDeleter> png(
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr));
    // The info struct is created only if the write struct exists, and is stored straight in the
    // deleter.
    if (!png || !(png.get_deleter().info = png_create_info_struct(png.get()))) {
        if (reason)
            *reason = "out of memory";
        return {};
    }
    std::vector<std::uint8_t> bytes;
    std::vector<png_byte> row(static_cast<std::size_t>(surface.Width()) * 3);
    png_infop info = png.get_deleter().info;
    // libpng reports its errors by a long jump back here; nothing with a destructor is made
    // between this point and the calls that can jump.
    if (setjmp(png_jmpbuf(png.get()))) {
        if (reason)
            *reason = "cannot encode the picture";
        // Whatever was already appended is dropped, so callers never see a partial PNG.
        return {};
    }
    png_set_write_fn(png.get(), &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png.get(), info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png.get(), info);
    for (int y = 0; y < surface.Height(); ++y) {
        const platform::Color* pixels = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            // Three bytes a pixel: column 2 fills bytes 6, 7 and 8 of the row.
            const auto at = static_cast<std::size_t>(x) * 3;
            row[at] = static_cast<png_byte>(platform::RedOf(pixels[x]));
            row[at + 1] = static_cast<png_byte>(platform::GreenOf(pixels[x]));
            row[at + 2] = static_cast<png_byte>(platform::BlueOf(pixels[x]));
        }
        png_write_row(png.get(), row.data());
    }
    // A null info writes no further metadata after the pixel rows.
    png_write_end(png.get(), nullptr);
    return bytes;
}

bool WritePng(const std::string& path, const platform::Surface& surface, std::string* reason) {
    const std::vector<std::uint8_t> bytes = EncodePng(surface, reason);
    if (bytes.empty())
        return false;
    const platform::ReplaceOutcome outcome = platform::WriteOutputFile(path, bytes);
    if (!outcome.ok() && reason)
        *reason = platform::DescribeReplaceOutcome(outcome);
    return outcome.ok();
}

}  // namespace imaging
