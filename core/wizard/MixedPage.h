#pragma once
// The blend page's work on the workspace: its sources for one skin page, and the staged page
// bitmap that "Continue" writes.
#include <cstdint>

#include "platform/ProgressSink.h"
#include "skin/SkinWorkspace.h"
#include "wizard/StepCodes.h"

namespace wizard {

// Loads the current page's layout image into m_dcTemplate and its mask into m_dcMask (each empty
// when its file does not load) and makes m_dcMix a copy of the layout image, so the page shows the
// layout until the first mix. Without a layout image the mix surface is a white page of
// 240 × 294, which is what the mixer reads for a missing template.
void LoadBlendSources(skin::SkinWorkspace& workspace);

// The mixer over the workspace's surfaces and buffers; buffers the workspace lacks are allocated.
void PrepareMixBuffers(skin::SkinWorkspace& workspace, platform::ProgressSink& progress);
void MixPage(skin::SkinWorkspace& workspace, float c);

// Writes m_dcMix as the staged page bitmap (StagedPagePath) at depth 16 or 24, replacing a file
// of that name; false when it could not be written completely. dither diffuses the error of a
// 16-bit page (imaging/Dither16.h).
bool WriteMixedPage(const skin::SkinWorkspace& workspace, int depth, bool dither = false);

// The 16-bit preview: m_dcMix as WriteMixedPage's file shows it when read back (dithered when
// asked, then every pixel as imaging::StoreAtDepth gives it), into shown.
void MixedPageAsStored(const skin::SkinWorkspace& workspace, int depth, bool dither,
                       platform::Surface& shown);

// Moves on to the skin's next page number: StepNextPage while page numbers are left, StepNext once
// the index reaches the page count. An index at or past the count, or past the recorded page
// numbers, also gives StepNext, so a template without pages ends after one page.
std::int16_t AdvancePageIndex(skin::SkinWorkspace& workspace);

}  // namespace wizard
