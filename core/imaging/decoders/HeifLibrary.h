#pragma once
// The libheif functions the HEIF decoder calls, reached through one table. On Linux libheif is
// opened only when the first HEIC or AVIF is decoded: loading it and the codecs it links costs
// every process several milliseconds at start, most of which never decode such a picture. The
// Windows build links it static and fills the table with the functions themselves.
#include <libheif/heif.h>

#include <string>

namespace imaging {

#define PALTRUNE_HEIF_FUNCTIONS(X)                \
    X(heif_init)                                  \
    X(heif_context_alloc)                         \
    X(heif_context_free)                          \
    X(heif_context_set_maximum_image_size_limit)  \
    X(heif_context_read_from_memory_without_copy) \
    X(heif_context_get_primary_image_handle)      \
    X(heif_image_handle_release)                  \
    X(heif_image_handle_get_width)                \
    X(heif_image_handle_get_height)               \
    X(heif_image_handle_has_alpha_channel)        \
    X(heif_decoding_options_alloc)                \
    X(heif_decoding_options_free)                 \
    X(heif_decode_image)                          \
    X(heif_image_release)                         \
    X(heif_image_get_width)                       \
    X(heif_image_get_height)                      \
    X(heif_image_get_plane_readonly)              \
    X(heif_image_get_bits_per_pixel_range)        \
    X(heif_image_is_premultiplied_alpha)

struct HeifLibrary {
#define PALTRUNE_HEIF_POINTER(name) decltype(&::name) name = nullptr;
    PALTRUNE_HEIF_FUNCTIONS(PALTRUNE_HEIF_POINTER)
#undef PALTRUNE_HEIF_POINTER
};

// Every function, the library initialised (heif_init, once); loaded on the first call, from any
// thread. Null when libheif cannot be loaded or lacks one of them: no HEIF picture decodes then.
const HeifLibrary* LoadHeifLibrary();

#ifndef _WIN32
// Tests: the library the next LoadHeifLibrary opens by this name instead of the build's libheif
// (empty: the build's again). Not while a decode runs.
void UseHeifLibraryForTesting(const std::string& soname);
#endif

}  // namespace imaging
