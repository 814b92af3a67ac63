#pragma once
// The crop page's scroll bars: the new position for a scroll notification.
#include <cstdint>

namespace wizard {

// Scroll notification codes as the scroll bars send them.
enum ScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Line, page, top and bottom codes all move one step (up or left: −1; down or right: +1); the two
// thumb codes take the thumb position; the end code and any code above it keep the current
// position. Nothing is clamped: a step beyond an end gives −1 or 101, and the end notification
// that follows brings the scroll bar's own position back.
std::int16_t NextScrollPosition(int code, std::int16_t current, std::int16_t thumb);

}  // namespace wizard
