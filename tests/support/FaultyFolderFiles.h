#pragma once
// Fault injection for a change of files: every step that changes the folder goes through here;
// the steps numbered in failAt fail (the disk is full), and from killAt on nothing reaches the
// disk any more, as when the process is killed there.
#include <set>
#include <string>
#include <vector>

#include "skin/FolderFiles.h"

namespace testing_support {

class FaultyFolderFiles final : public skin::FolderFiles {
  public:
    explicit FaultyFolderFiles(skin::FolderFiles& inner) : m_inner(inner) {}

    std::set<int> failAt;
    int killAt = -1;
    std::vector<std::string> steps;  // what each step was ("rename NAME", "write NAME" ...)

    std::vector<std::string> Names() override { return m_inner.Names(); }
    bool Exists(const std::string& name) override { return m_inner.Exists(name); }
    platform::FileResult Write(const std::string& name,
                               std::span<const std::uint8_t> bytes) override;
    platform::FileResult Rename(const std::string& from, const std::string& to) override;
    platform::FileResult Remove(const std::string& name) override;
    platform::FileResult Adopt(const std::string& name, const std::string& source,
                               bool keepSource) override;
    std::string Where() const override { return m_inner.Where(); }
    bool SameFile(const std::string& a, const std::string& b) const override {
        return m_inner.SameFile(a, b);
    }

  private:
    // Whether the step numbered next may run; otherwise the result it gives.
    bool Allowed(const std::string& what, platform::FileResult& refusal);
    skin::FolderFiles& m_inner;
};

}  // namespace testing_support
