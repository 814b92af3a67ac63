// The wizard's load of a picture as the user waits for it: until the picture page shows its
// preview (the load and the 240-pixel draw), and until every level the crop page draws from is
// ready; 12 and 24 megapixels, baseline and progressive JPEG, an uncompressed bitmap and a GIF.
// Beside them the floors: libjpeg-turbo's decode at 1/8 (what `djpeg -scale 1/8` does) and its
// whole decode (one full `djpeg`), both into a buffer already there.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPhoto.h"
#include "imaging/CLoadedPicture.h"

namespace {

namespace fs = std::filesystem;

// The values are used as indexes into kNames and into kFiles, and as the argument range of the
// benchmarks, so a new kind needs an entry at the same place in both tables. The four JPEG kinds
// stay together at the front, because the libjpeg-turbo floors run from Baseline12 to
// Progressive24.
enum Kind { Baseline12, Progressive12, Baseline24, Progressive24, Bmp12, Bmp24, Gif12, Gif24 };
constexpr const char* kNames[] = {"12MP baseline",    "12MP progressive", "24MP baseline",
                                  "24MP progressive", "12MP bmp",         "24MP bmp",
                                  "12MP gif",         "24MP gif"};

int WidthOf(Kind kind) {
    return kind == Baseline12 || kind == Progressive12 || kind == Bmp12 || kind == Gif12 ? 4000
                                                                                         : 6000;
}
int HeightOf(Kind kind) {
    // Whole-number division drops the remainder: 4000 wide gives 2666 high, 6000 wide gives 4000.
    return WidthOf(kind) * 2 / 3;
}

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteJpeg(const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h,
               bool progressive) {
    // The output pointer starts null with size 0, so libjpeg-turbo allocates the buffer itself,
    // and tjFree has to release it once the file is written. The pitch of 0 stands for tightly
    // packed rows of w * 3 bytes.
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                progressive ? TJFLAG_PROGRESSIVE : 0);
    Write(path, out, size);
    tjFree(out);
    tjDestroy(tj);
}

// Appends the low bytes of v, lowest first, as a bitmap's header wants them whatever the byte
// order of the machine: 54 in 4 bytes becomes 36 00 00 00 in hex.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WriteBmp(const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in
    // 16. The widths used here, 4000 and 6000, give 12000 and 18000 bytes and need no padding.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<std::uint8_t> out;
    out.reserve(54 + stride * static_cast<std::size_t>(h));
    out.push_back('B');
    out.push_back('M');
    // The file header ends with the offset of the pixels: 14 bytes of file header and 40 of info
    // header make 54.
    Put(out, 54 + stride * static_cast<std::uint32_t>(h), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    // The info header: its own size, width, height, one plane and 24 bits, then six zero fields of
    // 4 bytes, the first of which says that the pixels are uncompressed. Together they fill the 40
    // bytes.
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(w), 4);
    Put(out, static_cast<std::uint32_t>(h), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        Put(out, 0, 4);
    // A positive height in the header means the bottom row is stored first, so the rows are walked
    // backwards; within a pixel the order is blue, green, red.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = &rgb[static_cast<std::size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    Write(path, out.data(), out.size());
}

// 3-3-2 colours: enough for a decode of realistic size and cost.
void WriteGif(const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr)
        return;
    GifColorType colours[256];
    // The index is itself the colour: bits 7 to 5 are red, 4 to 2 green and 1 to 0 blue, each
    // stretched to 0 ... 255. This must match the packing of the rows below.
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<GifByteType>((i >> 5) * 255 / 7),
                      static_cast<GifByteType>(((i >> 2) & 7) * 255 / 7),
                      static_cast<GifByteType>((i & 3) * 255 / 3)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    // No colour map of its own is given for the image, so it uses the screen's map set one line
    // above.
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &rgb[static_cast<std::size_t>(y) * w * 3];
        // Packs a pixel into its palette index by keeping the top bits. Red 200, green 100, blue
        // 50 give 192 | 12 | 0 = 204, which the palette shows as 218, 109, 0.
        for (int x = 0; x < w; ++x)
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                (row[x * 3] & 0xE0) | ((row[x * 3 + 1] >> 3) & 0x1C) | (row[x * 3 + 2] >> 6));
        EGifPutLine(gif, line.data(), w);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
}

// Makes the picture of a kind on first use and returns its path. The reference stays good while
// other kinds are added, because a std::map does not move its entries.
const fs::path& PictureFile(Kind kind) {
    static std::map<Kind, fs::path> made;
    auto found = made.find(kind);
    if (found != made.end())
        return found->second;
    const fs::path dir = fs::temp_directory_path() / "paltrune-bench-wizard-load";
    fs::create_directories(dir);
    const int w = WidthOf(kind), h = HeightOf(kind);
    const std::vector<std::uint8_t> rgb = bench::PhotographRgb(w, h);
    static const char* kFiles[] = {"b12.jpg", "p12.jpg", "b24.jpg", "p24.jpg",
                                   "b12.bmp", "b24.bmp", "g12.gif", "g24.gif"};
    const fs::path path = dir / kFiles[kind];
    // A file left by an earlier run is used again, so after a change to the writers or to the
    // generated photograph the folder must be emptied by hand for the change to show.
    if (!fs::exists(path)) {
        switch (kind) {
            case Baseline12:
            case Baseline24:
                WriteJpeg(path, rgb, w, h, false);
                break;
            case Progressive12:
            case Progressive24:
                WriteJpeg(path, rgb, w, h, true);
                break;
            case Bmp12:
            case Bmp24:
                WriteBmp(path, rgb, w, h);
                break;
            case Gif12:
            case Gif24:
                WriteGif(path, rgb, w, h);
                break;
        }
    }
    return made.emplace(kind, path).first->second;
}

// The picture page's load and its preview, 240 pixels wide.
void Shown(imaging::CLoadedPicture& picture, const std::string& path, platform::Surface& view) {
    // The result is not looked at here; the callers test IsEmpty afterwards and mark the run as
    // failed.
    picture.LoadFromFile(path);
    const imaging::PixelSize size = picture.GetPixelSize(view);
    // Guards the division: a picture without a width is not drawn. At 4000 pixels wide the scale
    // is 0.06.
    if (size.cx > 0)
        picture.DrawScaled(view, 0, 0, 240.0 / size.cx);
}

void BM_WizardPictureShown(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    // The file is made before the loop, so generating and encoding it is not timed.
    const std::string path = PictureFile(kind).string();
    state.SetLabel(kNames[kind]);
    platform::Surface view(640, 480);
    for (auto _ : state) {
        imaging::CLoadedPicture picture;
        Shown(picture, path, view);
        if (picture.IsEmpty())
            state.SkipWithError("does not load");
        // The picture is freed by hand with the clock stopped, because its destructor runs at the
        // closing brace, after the clock has been started again.
        state.PauseTiming();
        picture.FreePicture();  // the levels behind are not this figure's
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WizardPictureShown)
    ->DenseRange(Baseline12, Gif24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Starts with the same load and preview as BM_WizardPictureShown, then waits in FinishLoading for
// the rest. The picture's destruction at the end of each pass is part of this time.
void BM_WizardAllLevelsReady(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const std::string path = PictureFile(kind).string();
    state.SetLabel(kNames[kind]);
    platform::Surface view(640, 480);
    for (auto _ : state) {
        imaging::CLoadedPicture picture;
        Shown(picture, path, view);
        if (picture.FinishLoading() != imaging::ImageError::None || picture.IsEmpty())
            state.SkipWithError("does not load");
    }
}
BENCHMARK(BM_WizardAllLevelsReady)
    ->DenseRange(Baseline12, Gif24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// libjpeg-turbo alone at a scale: 8 is `djpeg -scale 1/8`, 1 one full `djpeg`.
void JpegFloor(benchmark::State& state, int denom) {
    const auto kind = static_cast<Kind>(state.range(0));
    std::ifstream in(PictureFile(kind), std::ios::binary);
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    state.SetLabel(kNames[kind]);
    // Rounded up, as libjpeg-turbo rounds its scaled sizes: 2666 / 8 gives 334 rows. With 333 the
    // picture at 1/8 would not fit the size asked for.
    const int w = (WidthOf(kind) + denom - 1) / denom, h = (HeightOf(kind) + denom - 1) / denom;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    tjhandle tj = tjInitDecompress();
    for (auto _ : state) {
        // The scale is not passed as such: libjpeg-turbo picks it from the width and height it is
        // asked to fit.
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) != 0)
            state.SkipWithError(tjGetErrorStr2(tj));
        benchmark::DoNotOptimize(rgb.data());
    }
    tjDestroy(tj);
}
void BM_FloorDjpegEighth(benchmark::State& state) {
    JpegFloor(state, 8);
}
void BM_FloorDjpegWhole(benchmark::State& state) {
    JpegFloor(state, 1);
}
// The range ends at Progressive24, as the bitmap and GIF kinds are not for a JPEG decoder.
BENCHMARK(BM_FloorDjpegEighth)
    ->DenseRange(Baseline12, Progressive24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDjpegWhole)->DenseRange(Baseline12, Progressive24)->Unit(benchmark::kMillisecond);

}  // namespace
