/*
 * Turns reference pictures into surfaces that tests can compare, and supplies the files, folders
 * and patterns around them. ReadPng and ReadPam both end in a ReferenceImage, colours in the
 * surface and alpha in a separate row-by-row array, which OverWhite blends into one opaque
 * surface. Unusable input mostly comes back as an empty optional. TempDir owns its folder from
 * constructor to destructor.
 */
#include "TestSupport.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/System.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

namespace testing_support {

std::optional<std::filesystem::path> CorpusDir() {
    std::filesystem::path dir(PALTRUNE_CORPUS_DIR);
    if (std::filesystem::is_directory(dir))
        return dir;
    return std::nullopt;
}

namespace {

// Holds the address of the info pointer, not its value, because the info struct is created after
// the read struct. Whatever the pointer holds at destruction, null included, is then freed
// together with the read struct.
struct PngReadDeleter {
    png_infop* info;
    void operator()(png_structp png) const { png_destroy_read_struct(&png, info, nullptr); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// RGBA rows, 8 bits a channel. The classic interface, because the simplified one treats 16-bit
// files as linear light and would move every value through a gamma curve.
bool ReadPngRows(std::FILE* file, std::uint32_t& width, std::uint32_t& height,
                 std::vector<std::uint8_t>& rgba) {
    // Declared before png so that it is destroyed after it: the deleter still reads this variable.
    png_infop info = nullptr;
    std::unique_ptr<png_struct, PngReadDeleter> png(
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr),
        PngReadDeleter{&info});
    if (!png)
        return false;
    info = png_create_info_struct(png.get());
    if (!info || setjmp(png_jmpbuf(png.get())))
        return false;
    png_init_io(png.get(), file);
    png_read_info(png.get(), info);
    png_set_expand(png.get());  // palette, low-depth grey and tRNS to full RGB(A)
    // Scales 16-bit samples to 8 bits instead of just dropping the low byte.
    png_set_scale_16(png.get());
    png_set_gray_to_rgb(png.get());
    // Adds an opaque alpha byte only where the picture has no alpha of its own, so every pixel
    // takes four bytes, as the buffer below expects.
    png_set_add_alpha(png.get(), 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png.get());
    // Has to come after all the transformations and before the rows are read, since it makes them
    // take effect on the row layout.
    png_read_update_info(png.get(), info);
    width = png_get_image_width(png.get(), info);
    height = png_get_image_height(png.get(), info);
    rgba.assign(std::size_t{width} * height * 4, 0);
    // libpng wants one pointer a row; each points into the single rgba block, width * 4 bytes
    // after the one before.
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = &rgba[std::size_t{y} * width * 4];
    png_read_image(png.get(), rows.data());
    png_read_end(png.get(), nullptr);
    return true;
}

}  // namespace

std::optional<ReferenceImage> ReadPng(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb"));
    if (!file)
        return std::nullopt;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadPngRows(file.get(), width, height, rgba))
        return std::nullopt;
    ReferenceImage ref{platform::Surface(static_cast<int>(width), static_cast<int>(height)),
                       std::vector<std::uint8_t>(std::size_t{width} * height)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t{y} * width + x) * 4];
            ref.pixels.SetPixel(static_cast<int>(x), static_cast<int>(y),
                                platform::Rgb(p[0], p[1], p[2]));
            ref.alpha[std::size_t{y} * width + x] = p[3];
        }
    }
    return ref;
}

// A file that cannot be opened arrives here as no bytes, fails the "P7" test and gives nothing.
std::optional<ReferenceImage> ReadPam(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t end = text.find("ENDHDR\n");
    if (text.rfind("P7\n", 0) != 0 || end == std::string::npos)
        return std::nullopt;
    int width = 0, height = 0, depth = 0, maxval = 0;
    std::istringstream header(text.substr(3, end - 3));
    // Keys may come in any order, and words that are not known keys are passed over. The value of
    // TUPLTYPE is read into key just to consume it, so that it is not taken for the next key.
    for (std::string key; header >> key;) {
        if (key == "WIDTH")
            header >> width;
        else if (key == "HEIGHT")
            header >> height;
        else if (key == "DEPTH")
            header >> depth;
        else if (key == "MAXVAL")
            header >> maxval;
        else if (key == "TUPLTYPE")
            header >> key;
    }
    // "ENDHDR\n" is 7 characters long, so the samples start right after it.
    const std::size_t first = end + 7;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Sample data that is too short is refused before any pixel is read: 2 by 2 pixels at depth 3
    // need 12 bytes after the header. Extra bytes at the end are ignored.
    if (maxval != 255 || (depth != 1 && depth != 3 && depth != 4) ||
        bytes.size() < first + count * depth)
        return std::nullopt;
    // Alpha starts opaque, and only depth 4 overwrites it.
    ReferenceImage out{platform::Surface(width, height), std::vector<std::uint8_t>(count, 255)};
    const std::uint8_t* p = bytes.data() + first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += depth) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            out.pixels.SetPixel(
                x, y,
                depth == 1 ? platform::Rgb(p[0], p[0], p[0]) : platform::Rgb(p[0], p[1], p[2]));
            if (depth == 4)
                out.alpha[i] = p[3];
        }
    }
    return out;
}

platform::Surface OverWhite(const ReferenceImage& reference) {
    platform::Surface out(reference.pixels.Width(), reference.pixels.Height());
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            const platform::Color c = reference.pixels.GetPixel(x, y);
            const unsigned a = reference.alpha[static_cast<std::size_t>(y) * out.Width() + x];
            // Adding 127 before dividing rounds to the nearest value. For v = 10 and a = 200 the
            // sum is 2000 + 14025 + 127 = 16152, giving 63, where plain division would cut 62.8
            // down to 62.
            auto over = [a](unsigned v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            out.SetPixel(x, y,
                         platform::Rgb(over(platform::RedOf(c)), over(platform::GreenOf(c)),
                                       over(platform::BlueOf(c))));
        }
    }
    return out;
}

std::filesystem::path PictureFixtures() {
    return PALTRUNE_PICTURE_FIXTURES;
}

// Gives an empty vector both for an empty file and for one that cannot be opened.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
    // The counter separates folders made within one process, and the random number those of test
    // processes running at the same time.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
        auto candidate =
            base / ("paltrune-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        // Returns false when the folder already exists, and the loop then tries another name, so a
        // folder is never shared. Other failures, such as a missing base, throw and end the loop.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
}

std::optional<std::filesystem::path> OtherFileSystemBase() {
#ifdef _WIN32
    return std::nullopt;
#else
    struct stat here {
    }, there{};
    const std::filesystem::path shm = "/dev/shm";
    // Differing device numbers show that the two folders lie on different file systems; the shared
    // memory folder must also be writable to be of use.
    if (::stat(std::filesystem::temp_directory_path().c_str(), &here) != 0 ||
        ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
        ::access(shm.c_str(), W_OK) != 0)
        return std::nullopt;
    return shm;
#endif
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// Right and bottom lie one past the last inked pixel: a single one at (3, 2) gives 3, 2, 4, 3. An
// all-white surface keeps the starting values, so 10 by 4 gives 10, 4, 0, 0, with left beyond
// right.
std::array<int, 4> InkBounds(const platform::Surface& s) {
    constexpr platform::Color kWhite = 0xFFFFFF;
    std::array<int, 4> b = {s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != kWhite)
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1),
                     std::max(b[3], y + 1)};
    return b;
}

// Each channel weighs x and y differently, so swapped axes show too: (1, 0) is made from 7, 3, 11
// and (0, 1) from 1, 5, 11.
platform::Surface PatternSurface(int width, int height) {
    platform::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, platform::Rgb(x * 7 + y, y * 5 + x * 3, (x ^ y) * 11));
    return s;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace testing_support
