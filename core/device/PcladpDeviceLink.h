#pragma once
// The device-link library PCLADP.dll, loaded when the link is made and called by name (cdecl).
// Without the library, or without one of its functions, every call fails as a down link does.
#include <windows.h>

#include <memory>
#include <type_traits>

#include "device/DeviceLink.h"

namespace device {

class PcladpDeviceLink final : public DeviceLink {
  public:
    PcladpDeviceLink();

    std::int32_t WilRapiChkCeRapi() override;
    std::int32_t WilRapiInit() override;
    std::int32_t WilCreateDirectory(const char16_t* path, void* security) override;
    WilHandle WilFindFirstFile(const char16_t* pattern, FindData* data) override;
    std::int32_t WilFindNextFile(WilHandle search, FindData* data) override;
    std::int32_t WilFindClose(WilHandle search) override;
    WilHandle WilCreateFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                            void* security, std::uint32_t creation, std::uint32_t flags,
                            void* templateFile) override;
    std::int32_t WilWriteFile(WilHandle file, const void* data, std::uint32_t count,
                              std::uint32_t* written, void* overlapped) override;
    std::int32_t WilCloseHandle(WilHandle file) override;
    std::int32_t WilDeleteFile(const char16_t* path) override;

  private:
    struct LibraryFreer {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    // The named function as a cdecl pointer of type F, or null.
    template <typename F>
    F Function(const char* name) const {
        return m_library ? reinterpret_cast<F>(GetProcAddress(m_library.get(), name)) : nullptr;
    }

    std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer> m_library;
};

}  // namespace device
