// The least work a skin build needs, as a yardstick for `paltrune-cli build`: decode only the
// block of the JPEG the page shows, at the DCT scale that meets the page's size, once for all
// pages; then per page read the layout image and the mask, mix them with the picture by the exact
// arithmetic at the starting blend position, and write the 16-bit page in one write. No staging,
// no archive, no text files.
//   paltrune_least_work PICTURE TEMPLATE_DIR OUT_DIR SCALE PAGE...
// The picture's size divided by the DCT scale must be the scaled size exactly (a 6000 × 4000
// photograph at scales 100, 200, 400 and 800): the block is then copied, not averaged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imaging/decoders/BmpReader.h"

namespace {

constexpr int kW = 240;
constexpr int kH = 294;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "paltrune_least_work: %s\n", why.c_str());
    std::exit(1);
}

std::vector<unsigned char> ReadAll(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        Fail(std::string("cannot open ") + path);
    std::fseek(f, 0, SEEK_END);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        Fail("short read");
    std::fclose(f);
    return bytes;
}

std::int32_t Offset(int pos, int extent, int page) {
    return static_cast<std::int32_t>(
        (100 - static_cast<double>(pos)) * 0.01 * (static_cast<double>(extent) + page) - extent);
}

// The canvas: white, with the picture's visible block copied in from the DCT-scaled decode.
std::vector<std::uint32_t> Canvas(const std::vector<unsigned char>& jpeg, int scale) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    const int w = static_cast<int>(info.image_width), h = static_cast<int>(info.image_height);
    const double f = static_cast<float>(100.0 / scale);
    const int sw = static_cast<int>(w * f), sh = static_cast<int>(h * f);
    int k = 8;
    while (k > 1 && ((w + k - 1) / k < sw || (h + k - 1) / k < sh))
        k /= 2;
    if ((w + k - 1) / k != sw || (h + k - 1) / k != sh)
        Fail("the scaled size is not a DCT scale of the picture");
    const int x = Offset(50, sw, kW), y = Offset(50, sh, kH);
    std::vector<std::uint32_t> canvas(kW * kH, 0xFFFFFFu);
    const int cx0 = std::max(0, x), cx1 = std::min(kW, x + sw);
    const int cy0 = std::max(0, y), cy1 = std::min(kH, y + sh);
    info.out_color_space = JCS_EXT_RGBX;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(k);
    jpeg_start_decompress(&info);
    // One column and row more on each side: libjpeg upsamples the chroma of a cropped row's edge
    // as if it were the picture's.
    const int bx0 = std::max(0, cx0 - x - 1), bx1 = std::min(sw, cx1 - x + 1);
    JDIMENSION xoff = static_cast<JDIMENSION>(bx0), width = static_cast<JDIMENSION>(bx1 - bx0);
    jpeg_crop_scanline(&info, &xoff, &width);
    const int by0 = std::max(0, cy0 - y - 1);
    jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(by0));
    std::vector<std::uint32_t> row(info.output_width);
    for (int by = by0; by < cy0 - y; ++by) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_read_scanlines(&info, rows, 1);
    }
    for (int cy = cy0; cy < cy1; ++cy) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_read_scanlines(&info, rows, 1);
        const int from = cx0 - x - static_cast<int>(xoff);
        for (int cx = cx0; cx < cx1; ++cx)
            canvas[static_cast<std::size_t>(cy) * kW + cx] = row[from + cx - cx0] & 0xFFFFFFu;
    }
    jpeg_destroy_decompress(&info);
    return canvas;
}

// Blend position 100: the picture in the proportion of the mask's weight, truncated.
void WritePage(const std::vector<std::uint32_t>& canvas, const std::string& layout,
               const std::string& mask, const std::string& out) {
    const imaging::DecodeResult t = imaging::ReadBmpFile(layout);
    const imaging::DecodeResult m = imaging::ReadBmpFile(mask);
    if (!t.ok() || !m.ok())
        Fail("cannot read " + layout + " or " + mask);
    constexpr std::uint32_t kOffset = 14 + 40 + 12;
    constexpr std::uint32_t kImage = kW * 2 * kH;
    std::vector<unsigned char> file(kOffset + kImage, 0);
    auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, kOffset + kImage);
    put32(10, kOffset);
    put32(14, 40);
    put32(18, kW);
    put32(22, kH);
    put32(26, 1 | (16u << 16));
    put32(30, 3);
    put32(34, kImage);
    put32(54, 0x7C00);
    put32(58, 0x03E0);
    put32(62, 0x001F);
    const double k = 1.0 / 765;
    for (int y = 0; y < kH; ++y) {
        unsigned char* dst = file.data() + kOffset + static_cast<std::size_t>(kH - 1 - y) * kW * 2;
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t mp = m.image.pixels.GetPixel(x, y);
            const std::uint32_t tp = t.image.pixels.GetPixel(x, y);
            const std::uint32_t pp = canvas[static_cast<std::size_t>(y) * kW + x];
            const int s = static_cast<int>((mp & 0xFF) + ((mp >> 8) & 0xFF) + ((mp >> 16) & 0xFF));
            const double g = static_cast<float>(s * k);
            const double hw = 1 - g;
            std::uint32_t v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = static_cast<std::uint32_t>(((tp >> (8 * c)) & 0xFF) * hw +
                                                  ((pp >> (8 * c)) & 0xFF) * g);
            const std::uint32_t px = (v[0] >> 3) << 10 | (v[1] >> 3) << 5 | (v[2] >> 3);
            dst[2 * x] = static_cast<unsigned char>(px);
            dst[2 * x + 1] = static_cast<unsigned char>(px >> 8);
        }
    }
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (f == nullptr || std::fwrite(file.data(), 1, file.size(), f) != file.size())
        Fail("cannot write " + out);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6)
        Fail("usage: paltrune_least_work PICTURE TEMPLATE_DIR OUT_DIR SCALE PAGE...");
    const std::string templates = std::string(argv[2]) + "/";
    const std::string out = std::string(argv[3]) + "/";
    const std::vector<std::uint32_t> canvas = Canvas(ReadAll(argv[1]), std::atoi(argv[4]));
    for (int i = 5; i < argc; ++i)
        WritePage(canvas, templates + "template" + argv[i] + ".bmp",
                  templates + "mask" + argv[i] + ".bmp", out + "least" + argv[i] + ".bmp");
    return 0;
}
