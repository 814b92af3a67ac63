#include "TestSupport.h"

#include <png.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace testing_support {

std::optional<std::filesystem::path> CorpusDir() {
    std::filesystem::path dir(PALTRUNE_CORPUS_DIR);
    if (std::filesystem::is_directory(dir)) return dir;
    return std::nullopt;
}

std::optional<ReferenceImage> ReadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    ReferenceImage ref{platform::Surface(static_cast<int>(image.width),
                                         static_cast<int>(image.height)),
                       std::vector<std::uint8_t>(std::size_t{image.width} * image.height)};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t{y} * image.width + x) * 4];
            ref.pixels.SetPixel(static_cast<int>(x), static_cast<int>(y),
                                platform::Rgb(p[0], p[1], p[2]));
            ref.alpha[std::size_t{y} * image.width + x] = p[3];
        }
    }
    return ref;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("paltrune-test-" + std::to_string(rd()) + "-" +
                          std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
