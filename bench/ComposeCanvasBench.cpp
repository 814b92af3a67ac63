// The crop page's canvas and the picture page's preview, for a 24- and a 1-megapixel picture,
// decoded pixels and a JPEG (drawn from its DCT scales), and the command line's pages from a
// bitmap read whole or by blocks. The canvas cost must follow the 240 × 294 page, not the
// picture: under 10 ms at every scale.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "wizard/ComposeCanvas.h"

namespace {

imaging::DecodedImage Synthetic(int w, int h) {
    imaging::DecodedImage image;
    image.pixels = platform::Surface(w, h);
    for (int y = 0; y < h; ++y) {
        platform::Color* row = image.pixels.Row(y);
        for (int x = 0; x < w; ++x)
            row[x] = platform::Rgb(x * 7 + y, y * 5 + x * 3, (x ^ y) * 11);
    }
    return image;
}

// One picture per size, loaded once, its reductions built by a first draw outside the timing.
const imaging::CLoadedPicture& Picture(int w, int h) {
    static imaging::CLoadedPicture large, small;
    static imaging::CLoadedPicture tall;
    imaging::CLoadedPicture& p = h > w && h > 2000 ? tall : w > 2000 ? large : small;
    if (p.IsEmpty()) {
        p.LoadFromDecoded(Synthetic(w, h));
        platform::Surface warm(240, 294);
        for (std::int16_t scale : {100, 150, 200, 400, 800, 2500})
            wizard::ComposeCanvas(warm, p, scale, 50, 50, nullptr);
        platform::Surface page(525, 439);
        p.DrawScaled(page, 275, 0, 240.0 / w);
    }
    return p;
}

void BM_ComposeCanvas(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const auto scale = static_cast<std::int16_t>(state.range(2));
    const auto horz = static_cast<std::int16_t>(state.range(3));
    const auto vert = static_cast<std::int16_t>(state.range(4));
    const imaging::CLoadedPicture& picture = Picture(w, h);
    platform::Surface canvas(240, 294);
    for (auto _ : state) {
        wizard::ComposeCanvas(canvas, picture, scale, horz, vert, nullptr);
        benchmark::DoNotOptimize(canvas.Row(0));
    }
}

// 730 is the hardest case for the ratio: the 24-MP picture reduces from a level by almost 2× and
// covers the page, while the 1-MP picture covers only a quarter of it.
void ComposeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "scale", "horz", "vert"});
    for (auto [w, h] : {std::pair{6000, 4000}, {1224, 816}})
        for (int scale : {100, 150, 400, 730, 800})
            for (auto [horz, vert] : {std::pair{50, 50}, {0, 100}, {25, 75}})
                b->Args({w, h, scale, horz, vert});
}
BENCHMARK(BM_ComposeCanvas)->Apply(ComposeArgs)->Unit(benchmark::kMicrosecond);

// Beyond 800 the scale trackbar reaches the picture's fit scale: the strongest reductions, where
// the whole 24-MP picture lands on the page. The fit of a 6000 × 4000 picture is 2500, of a
// 4000 × 6000 one 2041; each must stay under 10 ms a notification like the scales up to 800.
void FitScaleArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "scale", "horz", "vert"});
    for (int scale : {1200, 1800, 2500})
        for (auto [horz, vert] : {std::pair{50, 50}, {0, 100}, {25, 75}})
            b->Args({6000, 4000, scale, horz, vert});
    for (auto [horz, vert] : {std::pair{50, 50}, {25, 75}})
        b->Args({4000, 6000, 2041, horz, vert});
}
BENCHMARK(BM_ComposeCanvas)
    ->Name("BM_ComposeCanvasToFit")
    ->Apply(FitScaleArgs)
    ->Unit(benchmark::kMicrosecond);

struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// A 24-megapixel 4:2:0 JPEG of the synthetic picture, loaded as the wizard loads it: every DCT
// scale decoded whole.
const imaging::CLoadedPicture& JpegPicture() {
    static imaging::CLoadedPicture p;
    if (p.IsEmpty()) {
        const imaging::DecodedImage image = Synthetic(6000, 4000);
        std::vector<unsigned char> rgb;
        rgb.reserve(std::size_t{6000} * 4000 * 3);
        for (const platform::Color c : image.pixels.Pixels())
            rgb.insert(rgb.end(), {static_cast<unsigned char>(platform::RedOf(c)),
                                   static_cast<unsigned char>(platform::GreenOf(c)),
                                   static_cast<unsigned char>(platform::BlueOf(c))});
        std::unique_ptr<void, TjDeleter> tj(tjInitCompress());
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(tj.get(), rgb.data(), 6000, 0, 4000, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
        p.LoadFromMemory(out, static_cast<std::uint32_t>(size));
        tjFree(out);
    }
    return p;
}

void BM_ComposeCanvasJpeg(benchmark::State& state) {
    const auto scale = static_cast<std::int16_t>(state.range(0));
    const auto horz = static_cast<std::int16_t>(state.range(1));
    const auto vert = static_cast<std::int16_t>(state.range(2));
    const imaging::CLoadedPicture& picture = JpegPicture();
    platform::Surface canvas(240, 294);
    for (auto _ : state) {
        wizard::ComposeCanvas(canvas, picture, scale, horz, vert, nullptr);
        benchmark::DoNotOptimize(canvas.Row(0));
    }
}

// Every scale the trackbar gives, and past it up to the scale at which the picture fits the page.
void ComposeJpegArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scale", "horz", "vert"});
    for (int scale : {100, 150, 199, 200, 399, 400, 730, 799, 800, 1600, 2500})
        for (auto [horz, vert] : {std::pair{50, 50}, {25, 75}})
            b->Args({scale, horz, vert});
}
BENCHMARK(BM_ComposeCanvasJpeg)->Apply(ComposeJpegArgs)->Unit(benchmark::kMicrosecond);

void BM_PicturePagePreviewJpeg(benchmark::State& state) {
    const imaging::CLoadedPicture& picture = JpegPicture();
    platform::Surface page(525, 439);
    const double scale = 240.0 / 6000;
    const int y = static_cast<int>(317.0 - 4000 * scale);
    for (auto _ : state) {
        picture.DrawScaled(page, 525 - 250, y, scale);
        benchmark::DoNotOptimize(page.Row(0));
    }
}
BENCHMARK(BM_PicturePagePreviewJpeg)->Unit(benchmark::kMicrosecond);

// The picture page: the whole picture 240 pixels wide onto its 525 × 439 client area.
void BM_PicturePagePreview(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const imaging::CLoadedPicture& picture = Picture(w, h);
    platform::Surface page(525, 439);
    const double scale = 240.0 / w;
    const int y = static_cast<int>(317.0 - h * scale);
    for (auto _ : state) {
        picture.DrawScaled(page, 525 - 250, y, scale);
        benchmark::DoNotOptimize(page.Row(0));
    }
}
BENCHMARK(BM_PicturePagePreview)
    ->ArgNames({"w", "h"})
    ->Args({6000, 4000})
    ->Args({1224, 816})
    ->Unit(benchmark::kMicrosecond);

// Once per loaded picture: every reduction level, as the first strong reduction builds them.
void BM_FirstReducedDraw(benchmark::State& state) {
    const imaging::DecodedImage image =
        Synthetic(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    platform::Surface canvas(240, 294);
    for (auto _ : state) {
        state.PauseTiming();
        imaging::CLoadedPicture picture;
        picture.LoadFromDecoded(image);
        state.ResumeTiming();
        wizard::ComposeCanvas(canvas, picture, 800, 50, 50, nullptr);
        benchmark::DoNotOptimize(canvas.Row(0));
        state.PauseTiming();
        picture.FreePicture();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstReducedDraw)
    ->ArgNames({"w", "h"})
    ->Args({6000, 4000})
    ->Args({1224, 816})
    ->Unit(benchmark::kMillisecond);

// A 24-bit bottom-up bitmap of the synthetic picture, as a file holds it.
const std::vector<std::uint8_t>& BitmapFile() {
    static std::vector<std::uint8_t> file;
    if (file.empty()) {
        const imaging::DecodedImage image = Synthetic(6000, 4000);
        const int w = image.pixels.Width(), h = image.pixels.Height();
        const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) / 4 * 4;
        const std::uint32_t size = 54 + stride * static_cast<std::uint32_t>(h);
        auto le = [](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        file = {'B', 'M'};
        le(size, 4), le(0, 4), le(54, 4), le(40, 4), le(static_cast<std::uint32_t>(w), 4);
        le(static_cast<std::uint32_t>(h), 4), le(1, 2), le(24, 2), le(0, 4), le(0, 4);
        le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
        file.resize(size);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = file.data() + 54 + std::size_t(h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                const platform::Color c = image.pixels.Row(y)[x];
                row[3 * x] = static_cast<std::uint8_t>(platform::BlueOf(c));
                row[3 * x + 1] = static_cast<std::uint8_t>(platform::GreenOf(c));
                row[3 * x + 2] = static_cast<std::uint8_t>(platform::RedOf(c));
            }
        }
    }
    return file;
}

// The command line's pages from a 24-megapixel bitmap file: load it, then compose three pages at
// one scale. onDraw 0 decodes the whole picture (as the wizard does); 1 reads only the block the
// pages show.
void BM_CommandLineBitmapPages(benchmark::State& state) {
    const bool onDraw = state.range(0) != 0;
    const auto scale = static_cast<std::int16_t>(state.range(1));
    const auto dir = std::filesystem::temp_directory_path() / "paltrune-bench-bitmap";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "photograph.bmp").string();
    {
        const std::vector<std::uint8_t>& file = BitmapFile();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    platform::Surface canvas(240, 294);
    for (auto _ : state) {
        imaging::CLoadedPicture picture;
        picture.SetDecodeOnDraw(onDraw);
        if (!picture.LoadFromFile(path)) {
            state.SkipWithError("the bitmap did not load");
            break;
        }
        for (int page = 0; page < 3; ++page) {
            wizard::ComposeCanvas(canvas, picture, scale, 50, 50, nullptr);
            benchmark::DoNotOptimize(canvas.Row(0));
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommandLineBitmapPages)
    ->ArgNames({"onDraw", "scale"})
    ->ArgsProduct({{0, 1}, {100, 400, 800}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
