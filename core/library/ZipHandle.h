#pragma once
// The libzip handle both ends of a shared skin hold.
#include <memory>
#include <string>

#include <zip.h>

namespace library {

// Discards, never closes: a handle given up on writes nothing, and a written zip is closed by
// hand so that its errors are seen.
struct ZipDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscarder>;

// The zip at path opened with libzip's flags; when it cannot be, nothing, and why in libzip's
// words.
inline ZipHandle OpenZip(const std::string& path, int flags, std::string& why) {
    int error = 0;
    ZipHandle archive(zip_open(path.c_str(), flags, &error));
    if (!archive) {
        zip_error_t code;
        zip_error_init_with_code(&code, error);
        why = zip_error_strerror(&code);
        zip_error_fini(&code);
    }
    return archive;
}

}  // namespace library
