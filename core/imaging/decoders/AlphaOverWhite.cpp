#include "imaging/decoders/AlphaOverWhite.h"

#include <cstring>

namespace imaging {

void RgbaRowOverWhite(const std::uint8_t* rgba, platform::Color* out, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        // Read whole before the write: the row may be converted in place.
        std::uint8_t p[4];
        std::memcpy(p, rgba, 4);
        const unsigned a = p[3];
        out[x] = a == 255 ? platform::Rgb(p[0], p[1], p[2])
                          : platform::Rgb(ChannelOverWhite(p[0], a), ChannelOverWhite(p[1], a),
                                          ChannelOverWhite(p[2], a));
    }
}

}  // namespace imaging
