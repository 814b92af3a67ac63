/*
 * Maps a scroll notification to a position, either one step from the current one or the thumb's
 * own value; it keeps no state, so the caller must store the result.
 */
#include "wizard/ScrollRule.h"

namespace wizard {

std::int16_t NextScrollPosition(int code, std::int16_t current, std::int16_t thumb) {
    switch (code) {
        case kScrollLineUp:
        case kScrollPageUp:
        case kScrollTop:
            return static_cast<std::int16_t>(current - 1);
        case kScrollLineDown:
        case kScrollPageDown:
        case kScrollBottom:
            return static_cast<std::int16_t>(current + 1);
        case kScrollThumbPosition:
        case kScrollThumbTrack:
            return thumb;
        default:
            return current;
    }
}

}  // namespace wizard
