#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/SkinConstants.h"
#include "imaging/PageBitmapWriter.h"

namespace {

platform::Surface TestPage() {
    platform::Surface page(app::kPageWidth, app::kPageHeight);
    for (int y = 0; y < app::kPageHeight; ++y)
        for (int x = 0; x < app::kPageWidth; ++x)
            page.SetPixel(x, y, platform::Rgb(x, y, x ^ y));
    return page;
}

// The file's bytes alone, built in memory.
void BM_EncodePageBitmap(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const platform::Surface page = TestPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::EncodePageBitmap(page, depth));
}
BENCHMARK(BM_EncodePageBitmap)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

// A whole page write, file creation, flush to disk and rename included.
void BM_WritePageBitmap(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const platform::Surface page = TestPage();
    const auto dir = std::filesystem::temp_directory_path() / "paltrune-bench-writer";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "S00.bmp").string();
    for (auto _ : state) {
        if (!imaging::WritePageBitmap(path, page, depth))
            state.SkipWithError("write failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePageBitmap)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
