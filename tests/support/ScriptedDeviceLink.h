#pragma once
// A handheld in memory for tests: records every Wil call and fails where a test tells it to.
// Paths are handheld paths ("\nand disk\my documents\skins\sky00.bmp"), compared without regard
// to case. "\nand disk\my documents" exists from the start; a storage card only when added.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceLink.h"

namespace testing_support {

// The skins folders of the handheld's memory and of its storage card.
inline const std::string kNand = "\\nand disk\\my documents\\skins\\";
inline const std::string kCard = "\\storage card\\my documents\\skins\\";

struct DeviceCall {
    std::string op;    // "WilCreateFile", "WilWriteFile", ...
    std::string path;  // the path or pattern, for the calls that take one
    device::WilHandle handle = device::kInvalidHandle;  // the handle passed, for calls taking one
    std::uint32_t count = 0;                            // WilWriteFile: bytes asked
};

enum class WriteFault {
    Error,       // returns zero, nothing written
    Short,       // returns non-zero but writes only half the bytes, and says so in the count
    FalseAlarm,  // returns zero and a count of zero, yet every byte arrived
};

class ScriptedDeviceLink final : public device::DeviceLink {
  public:
    ScriptedDeviceLink();

    // Adds a file (its folder and the folders above appear with it).
    void AddFile(const std::string& path, const std::string& bytes = {});
    void AddFolder(const std::string& path);
    bool HasFile(const std::string& path) const;
    bool HasFolder(const std::string& path) const;
    std::optional<std::string> FileBytes(const std::string& path) const;
    // Names of the files directly in a folder (given with or without trailing '\'), sorted.
    std::vector<std::string> FilesIn(const std::string& folder) const;

    // The script. Numbers count calls of that kind from 1; 0 never fails.
    std::int32_t m_chkResult = 1;   // WilRapiChkCeRapi; becomes 1 once WilRapiInit succeeds
    std::int32_t m_initResult = 0;  // WilRapiInit
    int m_failWrite = 0;
    WriteFault m_writeFault = WriteFault::Error;
    int m_failCreate = 0;
    int m_failDelete = 0;
    int m_failRename = 0;
    int m_failFindNext = 0;       // that WilFindNextFile ends its search although names remain
    bool m_canRename = false;     // as the device-link library: no rename; true as a folder link
    bool m_emptyRecords = false;  // found records hold the name and nothing before it
    // Called before every WilWriteFile, with its number from 1 (a stop asked for mid-file).
    std::function<void(int)> m_onWrite;

    std::vector<DeviceCall> m_calls;
    std::vector<std::string> Ops() const;
    std::vector<DeviceCall> CallsTo(const std::string& op) const;
    std::vector<std::uint32_t> WriteCounts() const;
    // Handles still open (files and searches).
    std::size_t OpenHandles() const { return m_openFiles.size() + m_searches.size(); }

    std::int32_t WilRapiChkCeRapi() override;
    std::int32_t WilRapiInit() override;
    std::int32_t WilCreateDirectory(const char16_t* path, void* security) override;
    device::WilHandle WilFindFirstFile(const char16_t* pattern, device::FindData* data) override;
    std::int32_t WilFindNextFile(device::WilHandle search, device::FindData* data) override;
    std::int32_t WilFindClose(device::WilHandle search) override;
    device::WilHandle WilCreateFile(const char16_t* path, std::uint32_t access,
                                    std::uint32_t shareMode, void* security, std::uint32_t creation,
                                    std::uint32_t flags, void* templateFile) override;
    std::int32_t WilWriteFile(device::WilHandle file, const void* data, std::uint32_t count,
                              std::uint32_t* written, void* overlapped) override;
    std::int32_t WilCloseHandle(device::WilHandle file) override;
    std::int32_t WilDeleteFile(const char16_t* path) override;
    bool CanRenameFiles() const override { return m_canRename; }
    std::int32_t RenameFile(const char16_t* from, const char16_t* to) override;

  private:
    struct Entry {
        std::string path;  // as first given
        bool isFolder = false;
        std::string bytes;
    };
    struct Search {
        std::string folder;
        std::vector<std::string> names;
        std::size_t next = 0;
    };

    void FillFound(device::FindData& data, const std::string& folder,
                   const std::string& name) const;
    Entry* Find(const std::string& path);
    const Entry* Find(const std::string& path) const;
    void Record(const std::string& op, const std::string& path,
                device::WilHandle handle = device::kInvalidHandle, std::uint32_t count = 0);

    std::map<std::string, Entry> m_entries;  // by lower-cased path without trailing '\'
    std::map<device::WilHandle, std::string> m_openFiles;
    std::map<device::WilHandle, Search> m_searches;
    device::WilHandle m_nextHandle = 100;
    int m_writes = 0;
    int m_creates = 0;
    int m_deletes = 0;
    int m_renames = 0;
    int m_findNexts = 0;
};

}  // namespace testing_support
