#pragma once
// One page of a layout template: the layout image and its mask (white where the user's picture
// shows, black where the layout stays, grey in between), and the helpers both templates share.
#include "tools/art/FloatImage.h"
#include "tools/art/Paint.h"

namespace art {

struct PageArt {
    Surface layout;
    Surface mask;
};

inline constexpr Color kWhite = platform::Rgb(255, 255, 255);
inline constexpr Color kBlack = platform::Rgb(0, 0, 0);

// Mask grey that lets the picture through with the given share.
Color MaskLevel(double share);
// A rounded rectangle whose edge fades over feather pixels: the soft mask edges.
void FillSoftRect(Surface& surface, const Box& box, double radius, double feather, Color colour,
                  double alpha = 1.0);
// Vertical gradient over the whole surface with a faint brushed grain.
void FillBrushedGradient(Surface& surface, Color top, Color bottom, unsigned seed);
// What the page looks like with the picture blended in through the mask.
Surface BlendThroughMask(const PageArt& page, const Surface& picture);
// A 240 × 294 canvas cut from a picture, as large as fits, left of the middle.
Surface PageCanvas(const FloatImage& picture);

}  // namespace art
