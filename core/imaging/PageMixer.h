#pragma once
// Blends the canvas with the layout image through the mask, bit-exact: the page bytes depend on
// the order and the rounding of every double operation here.
#include <cstdint>

#include "platform/ProgressSink.h"
#include "platform/Surface.h"

namespace imaging {

// The 32-bit float nearest to (p - 100) / 100 for a blend position p in 0 ... 200.
float BalanceFromBlendPos(int blendPos);
// The 32-bit float nearest to s / 765 for a channel sum s in 0 ... 765.
float MaskWeight(unsigned channelSum);

// Samples the page area of the three surfaces into the 70,800-element buffers; one progress step
// per column, range 0 ... 240.
void PrepareMixBuffers(const platform::Surface& mask, const platform::Surface& canvas,
                       const platform::Surface& templ, float* maskWeights,
                       platform::Color* pictureColors, platform::Color* templateColors,
                       platform::ProgressSink& progress);
// Writes the page area of mix from the buffers at balance c.
void MixPage(float c, const float* maskWeights, const platform::Color* pictureColors,
             const platform::Color* templateColors, platform::Surface& mix);
// Both at once for a page mixed only once (the command line): the page area of mix exactly as
// PrepareMixBuffers then MixPage write it, read and written row by row, without the buffers.
void MixSurfaces(float c, const platform::Surface& mask, const platform::Surface& canvas,
                 const platform::Surface& templ, platform::Surface& mix);

}  // namespace imaging
