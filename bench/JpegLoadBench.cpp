// A 12-megapixel photograph: libjpeg-turbo's own tjDecompress2 to RGB is the baseline for our
// decoder and for the picture holder's whole load. Each of ours reports its time as a ratio of
// the baseline's ("x_tjDecompress2"), measured side by side in the same run.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "BenchPhoto.h"
#include "imaging/CLoadedPicture.h"
#include "imaging/decoders/PictureDecoder.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

const std::vector<std::uint8_t>& Photograph() {
    static const std::vector<std::uint8_t> jpeg = [] {
        const auto rgb = bench::PhotographRgb(kWidth, kHeight);
        std::unique_ptr<void, TjDeleter> tj(tjInitCompress());
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(tj.get(), rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                    0);
        std::vector<std::uint8_t> bytes(out, out + size);
        tjFree(out);
        return bytes;
    }();
    return jpeg;
}

struct Timer {
    double seconds = 0;
    template <typename F>
    void Time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// The baseline: what libjpeg-turbo itself takes to give the RGB pixels, into a buffer that is
// already there (the strictest measure: no allocation, no page faults).
class TjBaseline {
  public:
    TjBaseline() : m_tj(tjInitDecompress()), m_rgb(std::size_t{kWidth} * kHeight * 3) {}
    bool Decode(const std::vector<std::uint8_t>& jpeg) {
        const bool ok = tjDecompress2(m_tj.get(), jpeg.data(), jpeg.size(), m_rgb.data(), kWidth, 0,
                                      kHeight, TJPF_RGB, 0) == 0;
        benchmark::DoNotOptimize(m_rgb.data());
        return ok;
    }

  private:
    std::unique_ptr<void, TjDeleter> m_tj;
    std::vector<std::uint8_t> m_rgb;
};

// Each iteration runs the baseline and then ours on the same bytes, so a busy machine slows
// both alike; the counter is ours over the baseline. Releasing our picture (reset) is outside
// the timing, as the baseline's buffer is never released.
template <typename Ours, typename Reset>
void RunAgainstBaseline(benchmark::State& state, Ours&& ours, Reset&& reset) {
    const auto& jpeg = Photograph();
    TjBaseline baseline;
    Timer base;
    Timer mine;
    for (auto _ : state) {
        base.Time([&] {
            if (!baseline.Decode(jpeg))
                state.SkipWithError("tjDecompress2 failed");
        });
        mine.Time([&] {
            if (!ours(jpeg))
                state.SkipWithError("decode failed");
        });
        reset();
    }
    state.counters["tj_ms"] = 1000 * base.seconds / double(state.iterations());
    state.counters["ours_ms"] = 1000 * mine.seconds / double(state.iterations());
    state.counters["x_tjDecompress2"] = mine.seconds / base.seconds;
}

void BM_TjDecompress2ToRgb(benchmark::State& state) {
    const auto& jpeg = Photograph();
    TjBaseline baseline;
    for (auto _ : state) {
        if (!baseline.Decode(jpeg))
            state.SkipWithError("tjDecompress2 failed");
    }
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_TjDecompress2ToRgb)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// For reference: the same into a buffer allocated for each picture, as a loader must. Fresh
// memory costs its page faults and the kernel's clearing, which no decoder escapes.
void BM_TjDecompress2ToFreshRgb(benchmark::State& state) {
    const auto& jpeg = Photograph();
    std::unique_ptr<void, TjDeleter> tj(tjInitDecompress());
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> rgb(new std::uint8_t[std::size_t{kWidth} * kHeight * 3]);
        if (tjDecompress2(tj.get(), jpeg.data(), jpeg.size(), rgb.get(), kWidth, 0, kHeight,
                          TJPF_RGB, 0) != 0) {
            state.SkipWithError("tjDecompress2 failed");
        }
        benchmark::DoNotOptimize(rgb.get());
    }
}
BENCHMARK(BM_TjDecompress2ToFreshRgb)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeJpeg(benchmark::State& state) {
    imaging::DecodeResult result;
    RunAgainstBaseline(
        state,
        [&](const std::vector<std::uint8_t>& jpeg) {
            result = imaging::DecodeJpeg(jpeg);
            return result.ok();
        },
        [&] { result = {}; });
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The picture page's load: read the file, recognise it, decode it and hold it.
void BM_LoadFromFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "paltrune-bench-jpeg";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "photograph.jpg").string();
    {
        const auto& jpeg = Photograph();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
    imaging::CLoadedPicture picture;
    RunAgainstBaseline(
        state, [&](const std::vector<std::uint8_t>&) { return picture.LoadFromFile(path); },
        [&] { picture.FreePicture(); });
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace
