/*
 * Times the mixing of a picture page with a template page under a mask, next to a plain loop doing
 * the same arithmetic, and the step that prepares the buffers. All three benchmarks use one
 * fixture, whose constructor must fill the surfaces and then the buffers before anything can be
 * mixed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "imaging/PageMixer.h"
#include "imaging/PageSize.h"

namespace {

using imaging::kMixBufferElements;
using imaging::kPageHeight;
using imaging::kPageWidth;
using platform::Color;
using platform::Surface;

struct Fixture {
    Surface mask{kPageWidth, kPageHeight}, canvas{kPageWidth, kPageHeight},
        templ{kPageWidth, kPageHeight};
    std::vector<float> weights = std::vector<float>(kMixBufferElements);
    std::vector<Color> picture = std::vector<Color>(kMixBufferElements);
    std::vector<Color> templateColors = std::vector<Color>(kMixBufferElements);

    Fixture() {
        // The fixed seed gives the same pixels on every run, so timings can be compared; the three
        // surfaces take successive values of one sequence.
        std::uint32_t seed = 1;
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) {
                mask.SetPixel(x, y, seed = seed * 1664525u + 1013904223u);
                canvas.SetPixel(x, y, seed = seed * 1664525u + 1013904223u);
                templ.SetPixel(x, y, seed = seed * 1664525u + 1013904223u);
            }
        }
        platform::NullProgress none;
        imaging::PrepareMixBuffers(mask, canvas, templ, weights.data(), picture.data(),
                                   templateColors.data(), none);
    }
};

Fixture& Shared() {
    // Built by whichever benchmark asks first, ahead of its timed loop.
    static Fixture f;
    return f;
}

constexpr float kBalance = 0.30000001192092896f;  // blend position 130

void BM_MixPage(benchmark::State& state) {
    Fixture& f = Shared();
    Surface mix(kPageWidth, kPageHeight);
    for (auto _ : state) {
        imaging::MixPage(kBalance, f.weights.data(), f.picture.data(), f.templateColors.data(),
                         mix);
        benchmark::DoNotOptimize(mix.Row(0));
        // Makes the compiler treat the page's pixels as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixPage);

// The yardstick: the same arithmetic over the same arrays into a plain array, in memory order.
void BM_MixBaselinePlainLoop(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<std::uint32_t> out(kMixBufferElements);
    const float* d = f.weights.data();
    const Color* p = f.picture.data();
    const Color* t = f.templateColors.data();
    for (auto _ : state) {
        // Passed through DoNotOptimize so that the compiler cannot fold the constant and drop the
        // sign test below.
        float balance = kBalance;
        benchmark::DoNotOptimize(balance);
        const double c = balance;
        for (int i = 0; i < kPageWidth * kPageHeight; ++i) {
            // The picture's share: balance -1 gives 0, 0 gives the weight itself and 1 gives 1.
            // With weight 0.5, balance 0.3 gives 0.3 + 0.5 * 0.7 = 0.65, and balance -0.5 gives
            // 0.25.
            const double g = c < 0 ? d[i] * (c + 1.0) : c + d[i] * (1.0 - c);
            const double h = 1.0 - g;
            std::uint32_t v = 0;
            for (int k = 0; k < 24; k += 8) {
                const double tk = (t[i] >> k) & 0xFFu, pk = (p[i] >> k) & 0xFFu;
                // The cast truncates. While g lies between 0 and 1 the sum stays within 255, so no
                // channel spills into the next.
                v |= static_cast<std::uint32_t>(tk * h + pk * g) << k;
            }
            out[i] = v;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixBaselinePlainLoop);

void BM_PrepareMixBuffers(benchmark::State& state) {
    Fixture& f = Shared();
    platform::NullProgress none;
    for (auto _ : state) {
        // Writes over the shared buffers from the same surfaces the constructor used, so the
        // mixing benchmarks do not depend on the order of running.
        imaging::PrepareMixBuffers(f.mask, f.canvas, f.templ, f.weights.data(), f.picture.data(),
                                   f.templateColors.data(), none);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrepareMixBuffers);

}  // namespace
