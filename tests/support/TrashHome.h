#pragma once
// The desktop's trash in a folder of the test's own: XDG_DATA_HOME names the folder while the
// object lives, and what it named before comes back after. The freedesktop.org trash only.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace testing_support {

class TrashHome {
  public:
    TrashHome() {
        if (const char* saved = std::getenv("XDG_DATA_HOME"))
            m_saved = saved;
        ::setenv("XDG_DATA_HOME", m_data.path().string().c_str(), 1);
    }
    ~TrashHome() {
        if (m_saved)
            ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    TrashHome(const TrashHome&) = delete;
    TrashHome& operator=(const TrashHome&) = delete;

    // The data folder; the trash is its Trash/.
    const std::filesystem::path& path() const { return m_data.path(); }

  private:
    TempDir m_data;
    std::optional<std::string> m_saved;
};

}  // namespace testing_support
