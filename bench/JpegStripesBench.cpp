// A 24-megapixel photograph with restart markers on every row of MCUs (what `jpegtran -restart 1`
// writes) against the same photograph without them, decoded by our decoder: the whole picture
// (what a build at the picture's own size decodes), its 1/8 level (the picture page's first
// view) and the picture page's load itself. The markers let the decoder cut the picture into
// stripes decoded side by side; each iteration decodes both files, so a busy machine slows both
// alike, and "x_without" is the time with markers over the time without. Run it on four cores:
//   taskset -c 0-3 build/bench/paltrune_bench --benchmark_filter=Stripes
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include "BenchPhoto.h"
#include "imaging/CLoadedPicture.h"
#include "imaging/decoders/JpegBlocks.h"
#include "imaging/decoders/JpegStripes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::vector<std::uint8_t> Plain() {
    const auto rgb = bench::PhotographRgb(kWidth, kHeight);
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

// The same coefficients written again with a restart marker after every row of MCUs.
std::vector<std::uint8_t> WithRestarts(const std::vector<std::uint8_t>& plain) {
    jpeg_decompress_struct in{};
    jpeg_compress_struct out{};
    jpeg_error_mgr error{};
    in.err = jpeg_std_error(&error);
    out.err = &error;
    jpeg_create_decompress(&in);
    jpeg_create_compress(&out);
    jpeg_mem_src(&in, plain.data(), static_cast<unsigned long>(plain.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    unsigned char* written = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &written, &size);
    jpeg_copy_critical_parameters(&in, &out);
    out.restart_in_rows = 1;
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    std::vector<std::uint8_t> bytes(written, written + size);
    std::free(written);
    return bytes;
}

struct Files {
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> marked;
};

const Files& Pictures() {
    static const Files files = [] {
        Files f;
        f.plain = Plain();
        f.marked = WithRestarts(f.plain);
        return f;
    }();
    return files;
}

#if defined(__linux__)
// The cores the bench was started on (`taskset`), read before anything can widen them: a shared
// machine may move a long-running process to other cores while it runs.
const cpu_set_t kStartCpus = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}();
void KeepStartCpus() {
    sched_setaffinity(0, sizeof kStartCpus, &kStartCpus);
}
#else
void KeepStartCpus() {}
#endif

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Both files in every iteration, each timed alone; medians, as the machine is shared.
template <typename Decode, typename Reset>
void RunBoth(benchmark::State& state, Decode&& decode, Reset&& reset) {
    std::vector<double> without, with;
    int stripes = 0;
    for (auto _ : state) {
        for (int marked = 0; marked < 2; ++marked) {
            KeepStartCpus();  // the decode's threads start from the thread's own cores
            const auto start = std::chrono::steady_clock::now();
            if (!decode(marked != 0))
                state.SkipWithError("decode failed");
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (marked != 0 ? with : without).push_back(s);
            if (marked != 0)
                stripes = std::max(stripes, imaging::JpegStripesOfLastDecode());
            reset();
        }
    }
    state.counters["without_ms"] = 1000 * Median(without);
    state.counters["with_ms"] = 1000 * Median(with);
    state.counters["x_without"] = Median(with) / Median(without);
    state.counters["stripes"] = stripes;
}

// The whole picture at one DCT scale: 1 (a build at the picture's own size), 8 (the first view).
void BM_StripesWholeDecode(benchmark::State& state) {
    const Files& files = Pictures();
    const int denom = static_cast<int>(state.range(0));
    imaging::RgbxBlock block;
    RunBoth(
        state,
        [&](bool marked) {
            return imaging::DecodeJpegBlock(marked ? files.marked : files.plain, denom, {},
                                            block) == imaging::ImageError::None;
        },
        [&] { block = {}; });
}
BENCHMARK(BM_StripesWholeDecode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The block a build at scale 800 draws from (the page's 240 x 294 pixels of the 750 x 500 level
// 1/8), and at scale 100 (the same pixels of the whole picture, from its middle).
void BM_StripesBuildBlock(benchmark::State& state) {
    const Files& files = Pictures();
    const int denom = static_cast<int>(state.range(0));
    const int w = kWidth / denom, h = kHeight / denom;
    const imaging::PlaneRect want{w / 2 - 120, h / 2 - 147, w / 2 + 120, h / 2 + 147};
    imaging::RgbxBlock block;
    RunBoth(
        state,
        [&](bool marked) {
            return imaging::DecodeJpegBlock(marked ? files.marked : files.plain, denom, want,
                                            block) == imaging::ImageError::None;
        },
        [&] { block = {}; });
}
BENCHMARK(BM_StripesBuildBlock)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The picture page's load: the file read and its 1/8 level decoded, the rest left to workers
// (stopped by the reset, outside the timing).
void BM_StripesPicturePageLoad(benchmark::State& state) {
    const Files& files = Pictures();
    const fs::path dir = fs::temp_directory_path() / "paltrune-bench-stripes";
    fs::create_directories(dir);
    const fs::path plain = dir / "plain.jpg", marked = dir / "marked.jpg";
    std::ofstream(plain, std::ios::binary)
        .write(reinterpret_cast<const char*>(files.plain.data()),
               static_cast<std::streamsize>(files.plain.size()));
    std::ofstream(marked, std::ios::binary)
        .write(reinterpret_cast<const char*>(files.marked.data()),
               static_cast<std::streamsize>(files.marked.size()));
    imaging::CLoadedPicture picture;
    RunBoth(
        state,
        [&](bool withMarkers) {
            return picture.LoadFromFile((withMarkers ? marked : plain).string());
        },
        [&] { picture.FreePicture(); });
    fs::remove_all(dir);
}
BENCHMARK(BM_StripesPicturePageLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
