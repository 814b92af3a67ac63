/*
 * Times the page writer at 16 and 24 bits per pixel, once for the encoding in memory and once for
 * the whole write to disk, so the gap between the two is roughly the cost of the file system.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchPage.h"
#include "imaging/PageBitmapWriter.h"

namespace {

using bench::TestPage;

// The file's bytes alone, built in memory.
void BM_EncodePageBitmap(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    // Made before the loop, so filling the page is not timed.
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
    // Each iteration writes the same path, so from the second on the file already exists.
    const std::string path = (dir / "S00.bmp").string();
    for (auto _ : state) {
        if (imaging::WritePageBitmap(path, page, depth) != imaging::PageWriteError::None)
            state.SkipWithError("write failed");
    }
    // Reached after a failed write too, as SkipWithError does not leave the function.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePageBitmap)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
