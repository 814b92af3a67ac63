#pragma once
// The crop page's canvas handled directly: a drag moves the picture and the wheel scales it about
// the pointer, both landing on positions the scroll bars can reach (0 … 100), so what the hand
// does and what the scroll bars do give the same pages.
#include <cstdint>

namespace wizard {

// The position after a drag of `moved` pixels along one axis, begun at position `start`, for a
// scaled picture side `scaled` on a page side `page` (240 across, 294 down): the reachable
// position nearest to the one that keeps the picture under the pointer. A drag to the right (or
// down) moves the picture right (or down), which lowers the position.
std::int16_t DraggedPosition(std::int16_t start, int moved, int scaled, int page);

// How far along a scaled side of `scaled` pixels, whose edge lies at `offset` on the page, the
// picture's point under `pointer` (page pixels) lies: 0 at its edge, 1 at the far one. An empty
// picture gives its middle, 0.5.
double PictureFractionAt(int pointer, std::int32_t offset, int scaled);

// The reachable position nearest to the one that puts the point `along` the picture (as above)
// under `pointer` when the picture's side is `scaled` pixels; an empty picture is centred, 50. A
// wheel keeps the fraction of its first notch, so the many small steps of a slow turn do not round
// the point away.
std::int16_t AnchoredPosition(int pointer, double along, int scaled, int page);

}  // namespace wizard
