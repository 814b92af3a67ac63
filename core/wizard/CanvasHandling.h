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

// After the scale changed a scaled side from `scaled` to `newScaled`, with the picture's edge at
// `offset` on the page: the reachable position nearest to the one that keeps the picture's point
// under `pointer` (page pixels) where it is. An empty picture keeps the centre, 50.
std::int16_t AnchoredPosition(int pointer, std::int32_t offset, int scaled, int newScaled,
                              int page);

}  // namespace wizard
