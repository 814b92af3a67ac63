// Any bytes through the HEIC and AVIF (HEIF) decoder alone, past the format check of the picture
// decoders: a picture or a named reason, never a crash, a hang or an allocation past the picture
// limits.
#include <cstddef>
#include <cstdint>

#include "DecodeChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckOpaqueDecode(imaging::DecodeHeif({data, size}));
    return 0;
}
