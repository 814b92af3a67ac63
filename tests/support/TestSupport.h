#pragma once
// Helpers shared by the core tests: the shared image corpus and PNG reference renderings.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace testing_support {

// The shared corpus folder, or nothing when it is not beside the repository.
std::optional<std::filesystem::path> CorpusDir();

struct ReferenceImage {
    platform::Surface pixels;
    std::vector<std::uint8_t> alpha;  // one byte a pixel; 255 where the reference is opaque
};
// Reads a PNG reference rendering (any bit depth and colour type, expanded to 8-bit RGBA).
std::optional<ReferenceImage> ReadPng(const std::filesystem::path& path);

// Reads a PAM (P7) rendering of 8 bits a sample: GRAYSCALE, RGB or RGB_ALPHA.
std::optional<ReferenceImage> ReadPam(const std::filesystem::path& path);
// The reference over white, rounded: what a decoder gives for a picture with alpha.
platform::Surface OverWhite(const ReferenceImage& reference);
// The small WebP, HEIC and AVIF fixtures (tests/fixtures/pictures/) and their references.
std::filesystem::path PictureFixtures();

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

// The smallest rectangle holding every pixel that is not white: left, top, right, bottom.
std::array<int, 4> InkBounds(const platform::Surface& s);
// A picture whose every pixel differs from its neighbours, so any shift shows.
platform::Surface PatternSurface(int width, int height);

// The bytes of a text, for what reads a file's bytes.
std::vector<std::uint8_t> Bytes(const std::string& text);

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TempDir {
  public:
    TempDir();
    // A temporary folder inside base instead of the system's temporary folder.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // The path as a string ending in '/', as m_strAppDir is.
    std::string str() const { return m_path.string() + "/"; }

  private:
    std::filesystem::path m_path;
};

// The folder of a TempDir on another file system than the usual temporary folder (the shared
// memory one), so a rename between the two fails as it does to a mounted disk; nothing where
// there is no such file system.
std::optional<std::filesystem::path> OtherFileSystemBase();

}  // namespace testing_support
