/*
 * Fills one process-wide table with libheif's functions and hands out a pointer to it. The first
 * LoadHeifLibrary call does the work and its outcome is remembered, so a failed load is not
 * retried until UseHeifLibraryForTesting resets the state. A mutex guards loading and resetting,
 * but callers read the table after it is released.
 */
#include "imaging/decoders/HeifLibrary.h"

#include <mutex>

#ifndef _WIN32
#include <dlfcn.h>
#ifndef PALTRUNE_LIBHEIF_SONAME
#error "PALTRUNE_LIBHEIF_SONAME: the build names libheif's shared library"
#endif
#endif

namespace imaging {

namespace {

struct LoadState {
    std::mutex mutex;
    bool tried = false;
    bool loaded = false;
    bool initialised = false;
    HeifLibrary table;
#ifndef _WIN32
    std::string soname = PALTRUNE_LIBHEIF_SONAME;
#endif
};

LoadState& State() {
    static LoadState state;
    return state;
}

#ifdef _WIN32
bool Fill(LoadState& state) {
#define PALTRUNE_HEIF_ADDRESS(name) state.table.name = &::name;
    PALTRUNE_HEIF_FUNCTIONS(PALTRUNE_HEIF_ADDRESS)
#undef PALTRUNE_HEIF_ADDRESS
    return true;
}
#else
bool Fill(LoadState& state) {
    // Never closed: the codecs libheif starts stay in use for the life of the process.
    void* library = dlopen(state.soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    // A missing symbol doesn't end the lookups; a single null among them makes the whole load
    // fail.
    bool all = true;
#define PALTRUNE_HEIF_SYMBOL(name)                                                 \
    state.table.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && state.table.name != nullptr;
    PALTRUNE_HEIF_FUNCTIONS(PALTRUNE_HEIF_SYMBOL)
#undef PALTRUNE_HEIF_SYMBOL
    return all;
}
#endif

}  // namespace

const HeifLibrary* LoadHeifLibrary() {
    LoadState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.tried) {
        state.tried = true;
        state.loaded = Fill(state);
        // Drops the pointers a partial load did find.
        if (!state.loaded)
            state.table = HeifLibrary{};
    }
    if (!state.loaded)
        return nullptr;
    if (!state.initialised) {
        // libheif's plugins, once for the process.
        state.table.heif_init(nullptr);
        state.initialised = true;
    }
    // Stays valid after the unlock, since the state is static and only the test hook rewrites a
    // loaded table.
    return &state.table;
}

#ifndef _WIN32
void UseHeifLibraryForTesting(const std::string& soname) {
    LoadState& state = State();
    std::lock_guard lock(state.mutex);
    state.soname = soname.empty() ? PALTRUNE_LIBHEIF_SONAME : soname;
    // Makes the next LoadHeifLibrary run Fill again, with the new name.
    state.tried = false;
    state.loaded = false;
    state.table = HeifLibrary{};
}
#endif

}  // namespace imaging
