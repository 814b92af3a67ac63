#include "FileFixture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {

void WriteTextFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBmp24(const std::filesystem::path& path, const platform::Surface& pixels) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(pixels.Width()) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(pixels.Height());
    std::string bytes(54 + imageSize, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(pixels.Width()));
    put32(22, static_cast<std::uint32_t>(pixels.Height()));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const platform::Color c = pixels.GetPixel(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>(pixels.Height() - 1 - y) * stride +
                                   static_cast<std::size_t>(x) * 3;
            bytes[at] = static_cast<char>(platform::BlueOf(c));
            bytes[at + 1] = static_cast<char>(platform::GreenOf(c));
            bytes[at + 2] = static_cast<char>(platform::RedOf(c));
        }
    }
    WriteTextFile(path, bytes);
}

}  // namespace testing_support
