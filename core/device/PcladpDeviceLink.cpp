/*
 * Forwards the handheld calls to functions of the same names in a DLL loaded at run time. The
 * constructor loads the library and looks the functions up into a local table, which it hands to
 * m_functions only when none is missing. The methods test that one pointer, so a partly filled
 * table is never called. A failed load or lookup leaves its reason in m_problem, and the object
 * stays usable as a link that is down.
 */
#include "device/PcladpDeviceLink.h"

#include <windows.h>

#include <string>

#include "platform/Utf8Path.h"

namespace device {

// Every function returns a 32-bit value and leaves its arguments for the caller to remove.
struct PcladpDeviceLink::Functions {
    using NoArgs = std::int32_t(__cdecl*)();
    using PathAndSecurity = std::int32_t(__cdecl*)(const char16_t*, void*);
    using PathOnly = std::int32_t(__cdecl*)(const char16_t*);
    using FindFirst = WilHandle(__cdecl*)(const char16_t*, void*);
    using FindNext = std::int32_t(__cdecl*)(WilHandle, void*);
    using HandleOnly = std::int32_t(__cdecl*)(WilHandle);
    using CreateFile = WilHandle(__cdecl*)(const char16_t*, std::uint32_t, std::uint32_t, void*,
                                           std::uint32_t, std::uint32_t, void*);
    using WriteFile = std::int32_t(__cdecl*)(WilHandle, const void*, std::uint32_t, std::uint32_t*,
                                             void*);

    // Each type has to match the library's own signature: Bind casts a bare address to it, so the
    // compiler cannot notice a difference.
    NoArgs rapiChkCeRapi = nullptr;
    NoArgs rapiInit = nullptr;
    PathAndSecurity createDirectory = nullptr;
    FindFirst findFirstFile = nullptr;
    FindNext findNextFile = nullptr;
    HandleOnly findClose = nullptr;
    CreateFile createFile = nullptr;
    WriteFile writeFile = nullptr;
    HandleOnly closeHandle = nullptr;
    PathOnly deleteFile = nullptr;
};

namespace {

constexpr wchar_t kLibraryName[] = L"PCLADP.dll";

HMODULE LoadFrom(const std::wstring& folder) {
    // An empty folder has to stop here, because back() below is undefined on an empty string.
    // SystemFolder relies on this as well when it has no folder to give.
    if (folder.empty())
        return nullptr;
    std::wstring path = folder;
    // The altered search below takes backslashes only.
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    // Either form of folder works: "C:/Skins" and "C:\Skins\" both end as "C:\Skins\PCLADP.dll".
    if (path.back() != L'\\')
        path += L'\\';
    path += kLibraryName;
    // A full path, and the library's own dependencies looked for beside it.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, and on failure it is zero. Only a length strictly between zero and MAX_PATH
    // therefore means that the buffer holds a path.
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// F is deduced from the table member passed in, so the address is cast to exactly that member's
// type.
template <typename F>
bool Bind(HMODULE library, const char* name, F& function) {
    // The cast from the generic pointer is how a function found by name is called.
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

}  // namespace

PcladpDeviceLink::PcladpDeviceLink(const std::string& programFolder) {
    HMODULE library = LoadFrom(platform::PathFromUtf8(programFolder).wstring());
    if (!library)
        library = LoadFrom(SystemFolder());
    if (!library) {
        m_problem = "PCLADP.dll was found neither beside the program nor in the system folder";
        return;
    }
    // Stored before the lookups, so the destructor also frees a library that turns out to lack a
    // function.
    m_library = library;
    auto functions = std::make_unique<Functions>();
    const char* missing = nullptr;
    auto need = [&](const char* name, auto& function) {
        // After the first failure nothing more is looked up, so the problem text names the first
        // missing function in the order below. Keeping the bare pointer is fine because the names
        // are string literals.
        if (!missing && !Bind(library, name, function))
            missing = name;
    };
    need("WilRapiChkCeRapi", functions->rapiChkCeRapi);
    need("WilRapiInit", functions->rapiInit);
    need("WilCreateDirectory", functions->createDirectory);
    need("WilFindFirstFile", functions->findFirstFile);
    need("WilFindNextFile", functions->findNextFile);
    need("WilFindClose", functions->findClose);
    need("WilCreateFile", functions->createFile);
    need("WilWriteFile", functions->writeFile);
    need("WilCloseHandle", functions->closeHandle);
    need("WilDeleteFile", functions->deleteFile);
    if (missing) {
        m_problem = std::string("PCLADP.dll has no function ") + missing;
        return;
    }
    m_functions = std::move(functions);
}

PcladpDeviceLink::~PcladpDeviceLink() {
    // The table holds addresses inside the library, so it goes before the library is unloaded.
    m_functions.reset();
    if (m_library)
        FreeLibrary(static_cast<HMODULE>(m_library));
}

std::int32_t PcladpDeviceLink::WilRapiChkCeRapi() {
    return m_functions ? m_functions->rapiChkCeRapi() : 0;
}

std::int32_t PcladpDeviceLink::WilRapiInit() {
    // Here the answer of a link that is down is 1, not 0 as in the calls around it: for this call
    // zero means success.
    return m_functions ? m_functions->rapiInit() : 1;
}

std::int32_t PcladpDeviceLink::WilCreateDirectory(const char16_t* path, void* security) {
    return m_functions ? m_functions->createDirectory(path, security) : 0;
}

WilHandle PcladpDeviceLink::WilFindFirstFile(const char16_t* pattern, FindData* data) {
    // The library gets only the raw bytes of the record. data is dereferenced once the functions
    // are loaded, so it must not be null; while the link is down it stays untouched.
    return m_functions ? m_functions->findFirstFile(pattern, data->bytes.data()) : kInvalidHandle;
}

std::int32_t PcladpDeviceLink::WilFindNextFile(WilHandle search, FindData* data) {
    return m_functions ? m_functions->findNextFile(search, data->bytes.data()) : 0;
}

std::int32_t PcladpDeviceLink::WilFindClose(WilHandle search) {
    return m_functions ? m_functions->findClose(search) : 0;
}

WilHandle PcladpDeviceLink::WilCreateFile(const char16_t* path, std::uint32_t access,
                                          std::uint32_t shareMode, void* security,
                                          std::uint32_t creation, std::uint32_t flags,
                                          void* templateFile) {
    // A failed open is kInvalidHandle, not zero, so callers have to compare with that value.
    return m_functions ? m_functions->createFile(path, access, shareMode, security, creation, flags,
                                                 templateFile)
                       : kInvalidHandle;
}

std::int32_t PcladpDeviceLink::WilWriteFile(WilHandle file, const void* data, std::uint32_t count,
                                            std::uint32_t* written, void* overlapped) {
    // While the link is down *written is not set, so the return value has to be looked at first.
    return m_functions ? m_functions->writeFile(file, data, count, written, overlapped) : 0;
}

std::int32_t PcladpDeviceLink::WilCloseHandle(WilHandle file) {
    return m_functions ? m_functions->closeHandle(file) : 0;
}

std::int32_t PcladpDeviceLink::WilDeleteFile(const char16_t* path) {
    return m_functions ? m_functions->deleteFile(path) : 0;
}

// The pointer is never null, even when the library could not be loaded; WhyDown tells the two
// cases apart.
std::unique_ptr<DeviceLink> CreateCableLink(const std::string& programFolder) {
    return std::make_unique<PcladpDeviceLink>(programFolder);
}

}  // namespace device
