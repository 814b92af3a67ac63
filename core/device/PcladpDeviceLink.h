#pragma once
// The device-link library PCLADP.dll, loaded from the program's folder, else from the system
// folder (never from the working folder or PATH), and called by name with the cdecl convention.
// Without the library, or when one of the ten functions is missing, every call fails as a link
// that is down does, so the user sees the link message rather than a crash.
#include <memory>
#include <string>

#include "device/DeviceLink.h"

namespace device {

class PcladpDeviceLink final : public DeviceLink {
  public:
    // programFolder ends in '/' or '\'; empty looks in the system folder only.
    explicit PcladpDeviceLink(const std::string& programFolder);
    ~PcladpDeviceLink() override;
    PcladpDeviceLink(const PcladpDeviceLink&) = delete;
    PcladpDeviceLink& operator=(const PcladpDeviceLink&) = delete;

    // Why the library cannot be used ("PCLADP.dll has no function ..."); empty when it can.
    std::string WhyDown() const override { return m_problem; }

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
    struct Functions;
    void* m_library = nullptr;
    std::unique_ptr<Functions> m_functions;  // null unless all ten were found
    std::string m_problem;
};

}  // namespace device
