#include <benchmark/benchmark.h>

#include <vector>

#include "BenchPage.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/decoders/BmpReader.h"

namespace {

using bench::TestPage;

// A 240 × 294 page file as the writer stores it, read back from memory.
void BM_ReadBmpPage(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = imaging::EncodePageBitmap(TestPage(), depth);
    for (auto _ : state) {
        imaging::DecodeResult result = imaging::ReadBmp(bytes);
        if (!result.ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ReadBmpPage)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

// The floor to compare against: the same page's pixel bytes turned into colour values by a bare
// loop into a fresh buffer, with no header, checks or row order.
void BM_PlainPageLoop(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = imaging::EncodePageBitmap(TestPage(), depth);
    const std::uint8_t* data = bytes.data() + (depth == 16 ? 66 : 54);
    const std::size_t count = std::size_t(imaging::kPageWidth) * imaging::kPageHeight;
    for (auto _ : state) {
        std::vector<platform::Color> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (depth == 16) {
                const unsigned p = data[2 * i] | (data[2 * i + 1] << 8);
                out[i] = platform::Rgb((p >> 7) & 0xF8, (p >> 2) & 0xF8, (p << 3) & 0xF8);
            } else {
                out[i] = platform::Rgb(data[3 * i + 2], data[3 * i + 1], data[3 * i]);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainPageLoop)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
