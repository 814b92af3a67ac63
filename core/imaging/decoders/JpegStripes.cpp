#include "imaging/decoders/JpegStripes.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "platform/MemoryHints.h"
#include "platform/ParallelWork.h"

namespace imaging {

namespace {

constexpr int kMaxStripeThreads = 16;

thread_local int t_stripesOfLastDecode = 0;
std::atomic<int> g_coresForTests{0};

// The cores this process may run on, at most kMaxStripeThreads.
int UsableCores() {
    return std::min(platform::UsableCores(), kMaxStripeThreads);
}

// Helper threads are shared by every decode at once (the wizard decodes its levels side by
// side), so that all of them together never run more threads than there are cores.
std::atomic<int>& FreeHelpers() {
    static std::atomic<int> free{UsableCores() - 1};
    return free;
}

int TakeHelpers(int wanted) {
    std::atomic<int>& free = FreeHelpers();
    int have = free.load(std::memory_order_relaxed);
    while (have > 0 && wanted > 0) {
        const int take = std::min(wanted, have);
        if (free.compare_exchange_weak(have, have - take, std::memory_order_relaxed))
            return take;
    }
    return 0;
}

void GiveHelpers(int count) {
    FreeHelpers().fetch_add(count, std::memory_order_relaxed);
}

std::size_t Be16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
}

// The picture as libjpeg cut it into rows of MCUs, and where its entropy data may be cut.
struct StripeSource {
    std::span<const std::uint8_t> bytes;
    std::size_t heightAt = 0;
    int imageHeight = 0;
    int totalRows = 0;     // rows of MCUs
    int rowPixels = 0;     // picture rows a row of MCUs holds
    int outputPerRow = 0;  // output rows a row of MCUs gives at this scale
    int outputHeight = 0;  // of the whole picture at this scale
    int width = 0;         // of the output, cropped
    int cropX = 0;         // first output column, when cropped
    bool cropped = false;
    int step = 1;     // rows of MCUs between two cuts
    int context = 0;  // rows of MCUs the upsampling reads past an edge
    unsigned denom = 1;
    // Cut b lies before row b·step: its data begins at begin[b], the data before it ends at
    // end[b]. The end of the last row's data is the end of the scan.
    std::vector<std::size_t> begin;
    std::vector<std::size_t> end;
    std::size_t scanEnd = 0;

    std::size_t BeginOf(int row) const { return begin[static_cast<std::size_t>(row / step)]; }
    std::size_t EndOf(int row) const {
        return row >= totalRows ? scanEnd : end[static_cast<std::size_t>(row / step)];
    }
};

// Every marker in the scan's data: the restart markers in their order 0–7, as many as the
// header's restart interval needs, then the end of the picture.
bool MapRestarts(StripeSource& s, std::size_t dataAt, std::uint64_t intervals, int cutEvery) {
    const std::span<const std::uint8_t> bytes = s.bytes;
    const std::size_t size = bytes.size();
    const std::size_t cuts = static_cast<std::size_t>((s.totalRows + s.step - 1) / s.step);
    s.begin.assign(cuts, 0);
    s.end.assign(cuts, 0);
    s.begin[0] = dataAt;
    std::uint64_t markers = 0;
    std::size_t pos = dataAt;
    while (pos < size) {
        const void* hit = std::memchr(bytes.data() + pos, 0xFF, size - pos);
        if (hit == nullptr)
            return false;
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
        std::size_t next = at + 1;
        while (next < size && bytes[next] == 0xFF)
            ++next;
        if (next >= size)
            return false;
        const std::uint8_t code = bytes[next];
        pos = next + 1;
        if (code == 0x00)
            continue;
        if (code == 0xD9) {
            s.scanEnd = at;
            return markers + 1 == intervals;
        }
        if (code < 0xD0 || code > 0xD7 || code - 0xD0 != static_cast<int>(markers % 8) ||
            markers + 1 >= intervals)
            return false;
        ++markers;
        if (markers % static_cast<std::uint64_t>(cutEvery) == 0) {
            const auto cut =
                static_cast<std::size_t>(markers / static_cast<std::uint64_t>(cutEvery));
            s.end[cut] = at;
            s.begin[cut] = pos;
        }
    }
    return false;
}

// A stripe: rows of MCUs [first, last) decoded, output rows [keepFrom, keepTo) kept.
struct Stripe {
    int first = 0;
    int last = 0;
    int keepFrom = 0;
    int keepTo = 0;
};

// The block's rows of MCUs in about `count` stripes, each cut where a restart marker is.
std::vector<Stripe> CutStripes(const StripeSource& s, const PlaneRect& block, int count) {
    const int from = block.y0 / s.outputPerRow;
    const int to = std::min(s.totalRows, (block.y1 + s.outputPerRow - 1) / s.outputPerRow);
    std::vector<int> cuts{from};
    for (int i = 1; i < count; ++i) {
        const int at = from + static_cast<int>(std::int64_t{to - from} * i / count);
        const int cut = (at + s.step / 2) / s.step * s.step;
        if (cut > cuts.back() && cut < to)
            cuts.push_back(cut);
    }
    cuts.push_back(to);
    std::vector<Stripe> stripes;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        Stripe stripe;
        stripe.first = std::max(0, cuts[i] - s.context) / s.step * s.step;
        const int last = cuts[i + 1] + s.context;
        stripe.last = last >= s.totalRows
                          ? s.totalRows
                          : std::min(s.totalRows, (last + s.step - 1) / s.step * s.step);
        stripe.keepFrom = std::max(cuts[i] * s.outputPerRow, block.y0);
        stripe.keepTo = std::min(cuts[i + 1] * s.outputPerRow, block.y1);
        stripes.push_back(stripe);
    }
    return stripes;
}

// Two stripes a core, so that a core busy with other work holds up less than its share; fewer
// where the rows decoded twice would be more than a small share of each.
int StripeCount(const StripeSource& s, const PlaneRect& block) {
    const int rows = (block.y1 + s.outputPerRow - 1) / s.outputPerRow - block.y0 / s.outputPerRow;
    const int cores = g_coresForTests.load(std::memory_order_relaxed);
    for (int count = 2 * (cores > 0 ? cores : UsableCores()); count > 1; --count) {
        const int each = rows / count;
        if (each >= 2 && each >= s.step * (s.context > 0 ? 4 : 1))
            return count;
    }
    return 1;
}

struct StripeError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void OnStripeError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<StripeError*>(info->err)->jump, 1);
}

void OnStripeMessage(j_common_ptr info, int level) {
    if (level < 0)
        ++info->err->num_warnings;
}

struct StripeDecoder {
    jpeg_decompress_struct info{};
    StripeError error{};
    StripeDecoder() {
        info.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = OnStripeError;
        error.pub.emit_message = OnStripeMessage;
    }
    ~StripeDecoder() { jpeg_destroy_decompress(&info); }
    StripeDecoder(const StripeDecoder&) = delete;
    StripeDecoder& operator=(const StripeDecoder&) = delete;
};

enum class StripeOutcome { Decoded, Failed, Cancelled };

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
StripeOutcome RunStripe(StripeDecoder& d, std::span<const std::uint8_t> jpeg, const StripeSource& s,
                        const Stripe& stripe, const PlaneRect& block, std::uint32_t* pixels,
                        JSAMPROW scratch, const std::atomic<bool>* cancel,
                        const std::atomic<bool>& failed) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(d.error.jump) != 0)
        return StripeOutcome::Failed;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return StripeOutcome::Failed;
    info.out_color_space = JCS_EXT_RGBX;
    info.scale_num = 1;
    info.scale_denom = s.denom;
    jpeg_start_decompress(&info);
    if (s.cropped) {
        JDIMENSION x = static_cast<JDIMENSION>(s.cropX);
        JDIMENSION w = static_cast<JDIMENSION>(s.width);
        jpeg_crop_scanline(&info, &x, &w);
        if (x != static_cast<JDIMENSION>(s.cropX) || w != static_cast<JDIMENSION>(s.width))
            return StripeOutcome::Failed;
    }
    if (info.output_width != static_cast<JDIMENSION>(s.width))
        return StripeOutcome::Failed;
    const int top = stripe.first * s.outputPerRow;  // the stripe's first row in the whole output
    const int rows = static_cast<int>(info.output_height);
    constexpr int kBatch = 16;
    JSAMPROW buffers[kBatch];
    for (int y = top; y < stripe.keepTo;) {
        if ((cancel != nullptr && cancel->load(std::memory_order_relaxed)))
            return StripeOutcome::Cancelled;
        if (failed.load(std::memory_order_relaxed))
            return StripeOutcome::Failed;
        const int count = std::min(kBatch, stripe.keepTo - y);
        for (int i = 0; i < count; ++i)
            buffers[i] = y + i < stripe.keepFrom
                             ? scratch
                             : reinterpret_cast<JSAMPROW>(
                                   pixels + static_cast<std::size_t>(y + i - block.y0) *
                                                static_cast<std::size_t>(s.width));
        const int read = static_cast<int>(jpeg_read_scanlines(&info, buffers, count));
        if (read == 0)
            return StripeOutcome::Failed;
        y += read;
    }
    if (stripe.keepTo - top == rows)
        jpeg_finish_decompress(&info);
    return info.err->num_warnings == 0 ? StripeOutcome::Decoded : StripeOutcome::Failed;
}

// The stripe as a JPEG of its own: the headers with its height, the data of its rows with their
// restart markers numbered from 0 again, and the end of the picture.
void StripeJpeg(const StripeSource& s, const Stripe& stripe, std::vector<std::uint8_t>& out) {
    const std::size_t from = s.BeginOf(stripe.first);
    const std::size_t to = s.EndOf(stripe.last);
    const std::size_t headers = s.begin[0];
    out.clear();
    if (const std::size_t size = headers + (to - from) + 2; size > out.capacity()) {
        out.reserve(size);
        platform::MapBeforeWriting(out.data(), out.capacity());  // a thread's buffer grows
    }
    out.insert(out.end(), s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(headers));
    const int height = stripe.last >= s.totalRows ? s.imageHeight - stripe.first * s.rowPixels
                                                  : (stripe.last - stripe.first) * s.rowPixels;
    out[s.heightAt] = static_cast<std::uint8_t>(height >> 8);
    out[s.heightAt + 1] = static_cast<std::uint8_t>(height);
    const std::size_t data = out.size();
    out.insert(out.end(), s.bytes.begin() + static_cast<std::ptrdiff_t>(from),
               s.bytes.begin() + static_cast<std::ptrdiff_t>(to));
    // The markers run on from the stripe's first interval; libjpeg wants them from 0.
    const std::size_t stop = out.size();
    for (std::size_t pos = data, number = 0; pos < stop;) {
        const void* hit = std::memchr(out.data() + pos, 0xFF, stop - pos);
        if (hit == nullptr)
            break;
        std::size_t code =
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - out.data()) + 1;
        while (code < stop && out[code] == 0xFF)
            ++code;
        if (code < stop && out[code] >= 0xD0 && out[code] <= 0xD7)
            out[code] = static_cast<std::uint8_t>(0xD0 + (number++ & 7));
        pos = code + 1;
    }
    out.insert(out.end(), {0xFF, 0xD9});
}

}  // namespace

bool FindJpegScan(std::span<const std::uint8_t> bytes, std::size_t& heightAt, std::size_t& dataAt) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool sawFrame = false;
    std::size_t pos = 2;
    while (pos + 4 <= bytes.size()) {
        if (bytes[pos] != 0xFF)
            return false;
        const std::uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++pos;
            continue;
        }
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) ||
            marker == 0xD9)
            return false;
        const std::size_t length = Be16(bytes, pos + 2);
        if (length < 2 || pos + 2 + length > bytes.size())
            return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (sawFrame || (marker != 0xC0 && marker != 0xC1) || length < 8)
                return false;
            sawFrame = true;
            heightAt = pos + 5;
        }
        if (marker == 0xDA) {
            dataAt = pos + 2 + length;
            return sawFrame;
        }
        pos += 2 + length;
    }
    return false;
}

int JpegStripesOfLastDecode() {
    return t_stripesOfLastDecode;
}

void SetJpegStripesOfLastDecode(int stripes) {
    t_stripesOfLastDecode = stripes;
}

void SetJpegStripeCoresForTests(int cores) {
    g_coresForTests.store(std::clamp(cores, 0, kMaxStripeThreads), std::memory_order_relaxed);
}

JpegStripesResult DecodeJpegStripes(std::span<const std::uint8_t> bytes,
                                    const jpeg_decompress_struct& info, const PlaneRect& block,
                                    std::uint32_t* pixels, const std::atomic<bool>* cancel) {
    if (info.restart_interval == 0 || info.progressive_mode || info.arith_code ||
        info.data_precision != 8 || info.out_color_space != JCS_EXT_RGBX ||
        info.comps_in_scan != info.num_components || block.IsEmpty())
        return JpegStripesResult::NotStriped;
    if (!(info.num_components == 3 &&
          (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB)) &&
        !(info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE &&
          info.max_v_samp_factor == 1))
        return JpegStripesResult::NotStriped;
    StripeSource s;
    s.bytes = bytes;
    std::size_t dataAt = 0;
    if (!FindJpegScan(bytes, s.heightAt, dataAt) || Be16(bytes, s.heightAt) != info.image_height ||
        Be16(bytes, s.heightAt + 2) != info.image_width)
        return JpegStripesResult::NotStriped;
#if JPEG_LIB_VERSION >= 70
    const int minScaled = info.min_DCT_v_scaled_size;
    auto scaledOf = [](const jpeg_component_info& c) { return c.DCT_v_scaled_size; };
#else
    const int minScaled = info.min_DCT_scaled_size;
    auto scaledOf = [](const jpeg_component_info& c) { return c.DCT_scaled_size; };
#endif
    s.imageHeight = static_cast<int>(info.image_height);
    s.totalRows = static_cast<int>(info.total_iMCU_rows);
    s.rowPixels = info.max_v_samp_factor * DCTSIZE;
    s.outputPerRow = info.max_v_samp_factor * minScaled;
    s.outputHeight = static_cast<int>(info.output_height);
    s.denom = info.scale_denom;
    if (s.outputPerRow <= 0 || s.totalRows <= 0 ||
        (s.totalRows - 1) * s.rowPixels >= s.imageHeight ||
        s.totalRows * s.rowPixels < s.imageHeight ||
        (s.totalRows - 1) * s.outputPerRow >= s.outputHeight ||
        s.totalRows * s.outputPerRow < s.outputHeight || block.y1 > s.outputHeight)
        return JpegStripesResult::NotStriped;
    // Where a component is stretched upright, the fancy upsampling reads the rows beside.
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        if (info.do_fancy_upsampling &&
            comp.v_samp_factor * scaledOf(comp) / minScaled != info.max_v_samp_factor)
            s.context = 1;
    }
    s.width = static_cast<int>(info.output_width);
    s.cropX = block.x0;
    s.cropped =
        block.x0 != 0 || static_cast<int>((info.image_width + s.denom - 1) / s.denom) != s.width;
    if (block.x1 - block.x0 != s.width)
        return JpegStripesResult::NotStriped;
    const std::uint64_t perRow = info.MCUs_per_row;
    const std::uint64_t interval = info.restart_interval;
    const std::uint64_t intervals = (perRow * info.total_iMCU_rows + interval - 1) / interval;
    s.step = static_cast<int>(interval / std::gcd(interval, perRow));
    if (s.step > s.totalRows)
        return JpegStripesResult::NotStriped;
    const int cutEvery = static_cast<int>(static_cast<std::uint64_t>(s.step) * perRow / interval);

    const int count = StripeCount(s, block);
    // One stripe still pays when it starts below the top: no row above it is decoded.
    if (count == 1 && block.y0 / s.outputPerRow - s.context < s.step)
        return JpegStripesResult::NotStriped;
    if (!MapRestarts(s, dataAt, intervals, cutEvery))
        return JpegStripesResult::NotStriped;
    const std::vector<Stripe> stripes = CutStripes(s, block, count);

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> cancelled{false};
    auto work = [&] {
        try {
            std::vector<std::uint8_t> jpeg;
            std::vector<std::uint32_t> scratch(static_cast<std::size_t>(s.width));
            for (std::size_t i = next++; i < stripes.size(); i = next++) {
                if (failed.load(std::memory_order_relaxed))
                    return;
                StripeJpeg(s, stripes[i], jpeg);
                StripeDecoder d;
                const StripeOutcome outcome =
                    RunStripe(d, jpeg, s, stripes[i], block, pixels,
                              reinterpret_cast<JSAMPROW>(scratch.data()), cancel, failed);
                if (outcome != StripeOutcome::Decoded) {
                    if (outcome == StripeOutcome::Cancelled)
                        cancelled.store(true, std::memory_order_relaxed);
                    failed.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        } catch (const std::bad_alloc&) {
            failed.store(true, std::memory_order_relaxed);
        }
    };
    const int helpers = TakeHelpers(static_cast<int>(stripes.size()) - 1);
    platform::RunOnThreads(helpers, work);
    GiveHelpers(helpers);
    if (cancelled.load())
        return JpegStripesResult::Cancelled;
    if (failed.load())
        return JpegStripesResult::NotStriped;
    t_stripesOfLastDecode = static_cast<int>(stripes.size());
    return JpegStripesResult::Done;
}

}  // namespace imaging
