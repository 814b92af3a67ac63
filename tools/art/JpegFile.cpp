/*
 * Copies a surface into packed RGB bytes, has TurboJPEG compress them in memory, then writes the
 * result to disk. The file is opened only after compression has succeeded, so a compressor error
 * leaves a file already at that path untouched.
 */
#include "tools/art/JpegFile.h"

#include <turbojpeg.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace art {
namespace {

struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TjBufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WriteJpeg(const std::string& path, const platform::Surface& surface, int quality,
               std::string* reason) {
    const int w = surface.Width(), h = surface.Height();
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            platform::Color c = surface.GetPixel(x, y);
            rgb.push_back(static_cast<unsigned char>(platform::RedOf(c)));
            rgb.push_back(static_cast<unsigned char>(platform::GreenOf(c)));
            rgb.push_back(static_cast<unsigned char>(platform::BlueOf(c)));
        }
    std::unique_ptr<void, TjDeleter> handle(tjInitCompress());
    if (!handle) {
        *reason = "cannot start the JPEG compressor";
        return false;
    }
    // A null pointer and zero size make TurboJPEG allocate the buffer itself, which is why it is
    // released with tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(handle.get(), rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420,
                         quality, TJFLAG_ACCURATEDCT);
    // Ownership is taken before rc is checked, so a buffer left by a failed call is freed too.
    std::unique_ptr<unsigned char, TjBufferDeleter> jpeg(out);
    if (rc != 0) {
        *reason = tjGetErrorStr2(handle.get());
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    // Buffered bytes may fail to reach the disk until fclose, so its result counts as well;
    // release() keeps the deleter from closing the file twice.
    if (!file || std::fwrite(jpeg.get(), 1, size, file.get()) != size ||
        std::fclose(file.release()) != 0) {
        *reason = "cannot write " + path;
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace art
