// A stand-in for the cable's PCLADP.dll, for tests under wine: the ten Wil functions exported by
// plain name (cdecl), over a desktop folder standing for the handheld's root. Environment
// variables, read when the library is first called, make it misbehave as a real link might:
//
//   PCLADP_ROOT             the folder standing for the handheld's root; unset: the link is down
//   PCLADP_LINK             up (default); down: never comes up; init: comes up on WilRapiInit
//   PCLADP_FAIL_CREATE      WilCreateFile fails for paths containing this text
//   PCLADP_WRITE            short: each write stores half its bytes, says so in the count and
//                           returns non-zero; fail: stores nothing and returns zero; lie: stores
//                           every byte but returns zero with a count of zero
//   PCLADP_WRITE_MATCH      the misbehaving writes are those to paths containing this text
//                           (default: every path)
//   PCLADP_FIND_FAIL_AFTER  a search ends after this many names, whatever is left
//   PCLADP_LOG              a file that gets one line per call, with the arguments as passed
//
// Built without WilDeleteFile when PCLADP_WITHOUT_DELETE is defined, to stand for a library that
// lacks a function.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "device/DeviceLink.h"
#include "device/FolderDeviceLink.h"
#include "device/Utf16.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"

#define PCLADP_EXPORT extern "C" __declspec(dllexport)

namespace {

using device::WilHandle;

struct StandIn {
    StandIn() {
        const auto get = [](const char* name) {
            return platform::EnvironmentVariable(name).value_or("");
        };
        const std::string root = get("PCLADP_ROOT");
        link = std::make_unique<device::FolderDeviceLink>(platform::PathFromUtf8(root));
        const std::string mode = get("PCLADP_LINK");
        up = !root.empty() && mode != "down" && mode != "init";
        comesUpOnInit = !root.empty() && mode == "init";
        failCreate = get("PCLADP_FAIL_CREATE");
        writeMode = get("PCLADP_WRITE");
        writeMatch = get("PCLADP_WRITE_MATCH");
        const std::string after = get("PCLADP_FIND_FAIL_AFTER");
        findFailAfter = after.empty() ? 0 : std::stoi(after);
        // "empty": every found record holds the name and nothing before it, sizes included.
        emptyRecords = get("PCLADP_RECORD") == "empty";
        const std::string logPath = get("PCLADP_LOG");
        if (!logPath.empty())
            log = platform::OpenFile(platform::PathFromUtf8(logPath), "ab");
    }

    void Record(device::FindData& record) const {
        if (emptyRecords)
            std::fill(record.bytes.begin(), record.bytes.begin() + 40, std::uint8_t{0});
    }

    void Log(const std::string& line) {
        if (!log)
            return;
        std::fprintf(log, "%s\n", line.c_str());
        std::fflush(log);
    }

    std::unique_ptr<device::FolderDeviceLink> link;
    bool up = false;
    bool comesUpOnInit = false;
    std::string failCreate;
    std::string writeMode;
    std::string writeMatch;
    int findFailAfter = 0;
    bool emptyRecords = false;
    std::FILE* log = nullptr;
    std::set<WilHandle> misbehavingFiles;
    std::map<WilHandle, int> namesGiven;
};

StandIn& State() {
    static StandIn state;
    return state;
}

std::string Text(const char16_t* text) {
    return text ? "\"" + device::Utf16ToUtf8(text) + "\"" : "null";
}

std::string Pointer(const void* p) {
    return p ? "ptr" : "null";
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string Handle(WilHandle handle) {
    return handle == device::kInvalidHandle ? "-1" : std::to_string(handle);
}

bool Contains(const char16_t* path, const std::string& text) {
    return path && !text.empty() && device::Utf16ToUtf8(path).find(text) != std::string::npos;
}

}  // namespace

PCLADP_EXPORT std::int32_t __cdecl WilRapiChkCeRapi() {
    StandIn& s = State();
    s.Log("WilRapiChkCeRapi()");
    return s.up && s.link->WilRapiChkCeRapi() ? 1 : 0;
}

PCLADP_EXPORT std::int32_t __cdecl WilRapiInit() {
    StandIn& s = State();
    s.Log("WilRapiInit()");
    if (s.comesUpOnInit)
        s.up = true;
    return s.up && s.link->WilRapiChkCeRapi() ? 0 : 1;
}

PCLADP_EXPORT std::int32_t __cdecl WilCreateDirectory(const char16_t* path, void* security) {
    StandIn& s = State();
    s.Log("WilCreateDirectory(" + Text(path) + ", " + Pointer(security) + ")");
    return s.up ? s.link->WilCreateDirectory(path, security) : 0;
}

PCLADP_EXPORT WilHandle __cdecl WilFindFirstFile(const char16_t* pattern, void* data) {
    StandIn& s = State();
    s.Log("WilFindFirstFile(" + Text(pattern) + ", " + Pointer(data) + ")");
    if (!s.up || !data)
        return device::kInvalidHandle;
    device::FindData record;
    const WilHandle handle = s.link->WilFindFirstFile(pattern, &record);
    if (handle != device::kInvalidHandle) {
        s.Record(record);
        std::memcpy(data, record.bytes.data(), record.bytes.size());
        s.namesGiven[handle] = 1;
    }
    return handle;
}

PCLADP_EXPORT std::int32_t __cdecl WilFindNextFile(WilHandle search, void* data) {
    StandIn& s = State();
    s.Log("WilFindNextFile(" + Handle(search) + ", " + Pointer(data) + ")");
    if (!s.up || !data)
        return 0;
    if (s.findFailAfter > 0 && s.namesGiven[search] >= s.findFailAfter)
        return 0;
    device::FindData record;
    if (!s.link->WilFindNextFile(search, &record))
        return 0;
    s.Record(record);
    std::memcpy(data, record.bytes.data(), record.bytes.size());
    ++s.namesGiven[search];
    return 1;
}

PCLADP_EXPORT std::int32_t __cdecl WilFindClose(WilHandle search) {
    StandIn& s = State();
    s.Log("WilFindClose(" + Handle(search) + ")");
    s.namesGiven.erase(search);
    return s.link->WilFindClose(search);
}

PCLADP_EXPORT WilHandle __cdecl WilCreateFile(const char16_t* path, std::uint32_t access,
                                              std::uint32_t shareMode, void* security,
                                              std::uint32_t creation, std::uint32_t flags,
                                              void* templateFile) {
    StandIn& s = State();
    s.Log("WilCreateFile(" + Text(path) + ", " + Hex(access) + ", " + std::to_string(shareMode) +
          ", " + Pointer(security) + ", " + std::to_string(creation) + ", " +
          std::to_string(flags) + ", " + Pointer(templateFile) + ")");
    if (!s.up || Contains(path, s.failCreate))
        return device::kInvalidHandle;
    const WilHandle handle =
        s.link->WilCreateFile(path, access, shareMode, security, creation, flags, templateFile);
    if (handle != device::kInvalidHandle && !s.writeMode.empty() &&
        (s.writeMatch.empty() || Contains(path, s.writeMatch)))
        s.misbehavingFiles.insert(handle);
    return handle;
}

PCLADP_EXPORT std::int32_t __cdecl WilWriteFile(WilHandle file, const void* data,
                                                std::uint32_t count, std::uint32_t* written,
                                                void* overlapped) {
    StandIn& s = State();
    s.Log("WilWriteFile(" + Handle(file) + ", " + Pointer(data) + ", " + std::to_string(count) +
          ", " + Pointer(written) + ", " + Pointer(overlapped) + ")");
    if (!s.up)
        return 0;
    if (!s.misbehavingFiles.count(file))
        return s.link->WilWriteFile(file, data, count, written, overlapped);
    if (s.writeMode == "fail") {
        if (written)
            *written = 0;
        return 0;
    }
    if (s.writeMode == "short") {
        s.link->WilWriteFile(file, data, count / 2, written, overlapped);
        return 1;
    }
    s.link->WilWriteFile(file, data, count, written, overlapped);
    if (written)
        *written = 0;
    return 0;
}

PCLADP_EXPORT std::int32_t __cdecl WilCloseHandle(WilHandle file) {
    StandIn& s = State();
    s.Log("WilCloseHandle(" + Handle(file) + ")");
    s.misbehavingFiles.erase(file);
    return s.link->WilCloseHandle(file);
}

#ifndef PCLADP_WITHOUT_DELETE
PCLADP_EXPORT std::int32_t __cdecl WilDeleteFile(const char16_t* path) {
    StandIn& s = State();
    s.Log("WilDeleteFile(" + Text(path) + ")");
    return s.up ? s.link->WilDeleteFile(path) : 0;
}
#endif
