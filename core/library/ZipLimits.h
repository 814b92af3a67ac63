#pragma once
// Every limit on a skin zip, in one place. A zip to import comes from outside and is read whole
// into memory, so these bound what it may cost before anything of it is trusted; export keeps to
// the same, so every zip Paltrune writes imports again.
#include <cstddef>
#include <cstdint>

namespace library {

// The skin's bytes unpacked: counted from the central directory's declared sizes and again as the
// bytes come. 16 MiB holds more than seventy 24-bit pages (240 × 294, 212 KB each).
inline constexpr std::uint64_t kMaxSkinZipBytes = 16u * 1024u * 1024u;
// The zip's entries, refused from the central directory before any is read: a skin's files are
// NAMEnn.bmp and NAMEnn.txt, 200 at most.
inline constexpr std::size_t kMaxSkinZipEntries = 256;

}  // namespace library
