/*
 * Passes the calls that change a folder on to the wrapped FolderFiles, unless the step is scripted
 * to fail. Write, Rename, Remove and Adopt each ask Allowed first, which logs the step, and return
 * its refusal without touching the wrapped object when it says no.
 */
#include "support/FaultyFolderFiles.h"

namespace testing_support {

using platform::FileResult;

bool FaultyFolderFiles::Allowed(const std::string& what, FileResult& refusal) {
    const int index = static_cast<int>(steps.size());
    steps.push_back(what);
    // With failAt {1} and killAt 3, step 0 runs, 1 gives DiskFull, 2 runs, and 3 onwards give
    // Failed. Refused steps are numbered too.
    refusal = killAt >= 0 && index >= killAt ? FileResult::Failed : FileResult::DiskFull;
    return !(killAt >= 0 && index >= killAt) && failAt.count(index) == 0;
}

FileResult FaultyFolderFiles::Write(const std::string& name, std::span<const std::uint8_t> bytes) {
    FileResult refusal = FileResult::Ok;
    return Allowed("write " + name, refusal) ? m_inner.Write(name, bytes) : refusal;
}

FileResult FaultyFolderFiles::Rename(const std::string& from, const std::string& to) {
    FileResult refusal = FileResult::Ok;
    return Allowed("rename " + from, refusal) ? m_inner.Rename(from, to) : refusal;
}

FileResult FaultyFolderFiles::Remove(const std::string& name) {
    FileResult refusal = FileResult::Ok;
    return Allowed("remove " + name, refusal) ? m_inner.Remove(name) : refusal;
}

FileResult FaultyFolderFiles::Adopt(const std::string& name, const std::string& source,
                                    bool keepSource) {
    FileResult refusal = FileResult::Ok;
    return Allowed("adopt " + name, refusal) ? m_inner.Adopt(name, source, keepSource) : refusal;
}

}  // namespace testing_support
