#include "device/PcladpDeviceLink.h"

namespace device {
namespace {

using NoArgsFn = std::int32_t(__cdecl*)();
using PathAndNullFn = std::int32_t(__cdecl*)(const char16_t*, void*);
using PathOnlyFn = std::int32_t(__cdecl*)(const char16_t*);
using FindFirstFn = WilHandle(__cdecl*)(const char16_t*, void*);
using FindNextFn = std::int32_t(__cdecl*)(WilHandle, void*);
using HandleOnlyFn = std::int32_t(__cdecl*)(WilHandle);
using CreateFileFn = WilHandle(__cdecl*)(const char16_t*, std::uint32_t, std::uint32_t, void*,
                                         std::uint32_t, std::uint32_t, void*);
using WriteFileFn = std::int32_t(__cdecl*)(WilHandle, const void*, std::uint32_t, std::uint32_t*,
                                           void*);

}  // namespace

PcladpDeviceLink::PcladpDeviceLink() : m_library(LoadLibraryW(L"PCLADP.dll")) {}

std::int32_t PcladpDeviceLink::WilRapiChkCeRapi() {
    auto f = Function<NoArgsFn>("WilRapiChkCeRapi");
    return f ? f() : 0;
}

std::int32_t PcladpDeviceLink::WilRapiInit() {
    auto f = Function<NoArgsFn>("WilRapiInit");
    return f ? f() : 1;
}

std::int32_t PcladpDeviceLink::WilCreateDirectory(const char16_t* path, void* security) {
    auto f = Function<PathAndNullFn>("WilCreateDirectory");
    return f ? f(path, security) : 0;
}

WilHandle PcladpDeviceLink::WilFindFirstFile(const char16_t* pattern, FindData* data) {
    auto f = Function<FindFirstFn>("WilFindFirstFile");
    return f ? f(pattern, data->bytes.data()) : kInvalidHandle;
}

std::int32_t PcladpDeviceLink::WilFindNextFile(WilHandle search, FindData* data) {
    auto f = Function<FindNextFn>("WilFindNextFile");
    return f ? f(search, data->bytes.data()) : 0;
}

std::int32_t PcladpDeviceLink::WilFindClose(WilHandle search) {
    auto f = Function<HandleOnlyFn>("WilFindClose");
    return f ? f(search) : 0;
}

WilHandle PcladpDeviceLink::WilCreateFile(const char16_t* path, std::uint32_t access,
                                          std::uint32_t shareMode, void* security,
                                          std::uint32_t creation, std::uint32_t flags,
                                          void* templateFile) {
    auto f = Function<CreateFileFn>("WilCreateFile");
    return f ? f(path, access, shareMode, security, creation, flags, templateFile) : kInvalidHandle;
}

std::int32_t PcladpDeviceLink::WilWriteFile(WilHandle file, const void* data, std::uint32_t count,
                                            std::uint32_t* written, void* overlapped) {
    auto f = Function<WriteFileFn>("WilWriteFile");
    return f ? f(file, data, count, written, overlapped) : 0;
}

std::int32_t PcladpDeviceLink::WilCloseHandle(WilHandle file) {
    auto f = Function<HandleOnlyFn>("WilCloseHandle");
    return f ? f(file) : 0;
}

std::int32_t PcladpDeviceLink::WilDeleteFile(const char16_t* path) {
    auto f = Function<PathOnlyFn>("WilDeleteFile");
    return f ? f(path) : 0;
}

}  // namespace device
