#pragma once
// A single-scan JPEG with restart markers on whole rows of MCUs decodes in horizontal stripes, one
// libjpeg decompressor each, on several threads at once: each stripe is a JPEG of its own (the
// file's headers with the stripe's height, and the entropy data between two of its markers), so
// no stripe decodes the rows above it. Where the chroma upsampling reads the rows beside a
// stripe's edge, the stripe decodes a row of MCUs more on that side and drops its pixels.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "imaging/Resample.h"

namespace imaging {

enum class JpegStripesResult {
    NotStriped,  // nothing decoded: no usable markers, or damage a stripe met; decode in turn
    Done,        // every row of the block is in the pixels
    Cancelled,
};

// `info` is the file's own decompressor, started and cropped to the block's columns, with nothing
// read yet; the block's rows [block.y0, block.y1) of its output land in `pixels`, rows of
// info.output_width, exactly as reading them from `info` would give them. Anything unusual
// (progressive or arithmetic coding, CMYK, markers that are not all where the header says, any
// warning from a stripe) gives NotStriped, and the sequential decode then meets it as it always
// did.
JpegStripesResult DecodeJpegStripes(std::span<const std::uint8_t> bytes,
                                    const jpeg_decompress_struct& info, const PlaneRect& block,
                                    std::uint32_t* pixels, const std::atomic<bool>* cancel);

// How many stripes the last DecodeJpegBlock on this thread was cut into: 0 when it decoded in
// turn. For tests and benchmarks, to know which path they see.
// Where the frame header's height lies and where the scan's entropy data begins. Only one
// sequential Huffman frame, markers back to back as libjpeg writes and reads them; false for
// anything else.
bool FindJpegScan(std::span<const std::uint8_t> bytes, std::size_t& heightAt, std::size_t& dataAt);

int JpegStripesOfLastDecode();
void SetJpegStripesOfLastDecode(int stripes);
// For tests: cut stripes as if the machine had this many cores (0: as many as it has); the
// threads that decode them stay as many as it has. With 1, a whole picture decodes in turn.
void SetJpegStripeCoresForTests(int cores);

}  // namespace imaging
