#include "imaging/decoders/JpegCostLimit.h"

#include <jerror.h>

namespace imaging {

namespace {

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t step) {
    return step == 0 ? value : (value + step - 1) / step * step;
}

// Samples the scan now being read covers: every block of each of its components.
std::uint64_t ScanWork(const jpeg_decompress_struct& info) {
    std::uint64_t work = 0;
    for (int i = 0; i < info.comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        const jpeg_component_info* comp = info.cur_comp_info[i];
        if (comp != nullptr)
            work += std::uint64_t{comp->width_in_blocks} * comp->height_in_blocks * DCTSIZE2;
    }
    return work;
}

// error_exit does not return: it leaves the decode.
void Refuse(jpeg_decompress_struct& info, JpegCostGuard& guard, ImageError why) {
    guard.refusal = why;
    info.err->msg_code = JERR_BAD_SCAN_SCRIPT;
    (*info.err->error_exit)(reinterpret_cast<j_common_ptr>(&info));
}

// Counts each scan once, when the monitor first sees it; scans too short to call the monitor
// are counted at the size of the next one.
void CountScans(jpeg_decompress_struct& info, JpegCostGuard& guard) {
    if (info.input_scan_number <= guard.countedScans)
        return;
    const int fresh = info.input_scan_number - guard.countedScans;
    guard.countedScans = info.input_scan_number;
    guard.work += ScanWork(info) * static_cast<std::uint64_t>(fresh);
    if (guard.countedScans > kMaxJpegScans || guard.work > kMaxJpegScanWork)
        Refuse(info, guard, ImageError::JpegTooMuchWork);
}

void OnProgress(j_common_ptr common) {
    if (!common->is_decompressor)
        return;
    auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    // The guard is the first member of its struct, so the monitor's address is the guard's.
    CountScans(info, *reinterpret_cast<JpegCostGuard*>(info.progress));
}

}  // namespace

void InstallJpegCostGuard(jpeg_decompress_struct& info, JpegCostGuard& guard) {
    guard.progress.progress_monitor = OnProgress;
    info.progress = &guard.progress;
}

std::uint64_t JpegCoefficientBytes(const jpeg_decompress_struct& info) {
    // libjpeg's own rule for keeping the whole image: more than the first scan to come.
    const bool multipleScans =
        info.progressive_mode || info.buffered_image || info.comps_in_scan < info.num_components;
    if (!multipleScans)
        return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        bytes += RoundUp(comp.width_in_blocks, static_cast<std::uint64_t>(comp.h_samp_factor)) *
                 RoundUp(comp.height_in_blocks, static_cast<std::uint64_t>(comp.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

ImageError CheckJpegCost(jpeg_decompress_struct& info, std::uint64_t pictureBytes) {
    const std::uint64_t coefficients = JpegCoefficientBytes(info);
    if (pictureBytes > kMaxJpegDecodeBytes || coefficients > kMaxJpegDecodeBytes - pictureBytes)
        return ImageError::JpegTooMuchMemory;
    if (ScanWork(info) > kMaxJpegScanWork)
        return ImageError::JpegTooMuchWork;
    // Whatever else libjpeg keeps for the whole image must fit in what is left; past that it
    // stops with an error instead of allocating.
    info.mem->max_memory_to_use = static_cast<long>(kMaxJpegDecodeBytes - pictureBytes);
    return ImageError::None;
}

}  // namespace imaging
