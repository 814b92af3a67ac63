#pragma once
// Choosers for tests: record every call and answer from a script, in order. Once the script is
// used up the chooser is cancelled, and the call is counted as unscripted.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Choosers.h"

namespace testing_support {

class ScriptedChoosers final : public platform::Choosers {
  public:
    std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
    std::optional<platform::Color> ChooseColor(platform::Color initial) override;
    void StartAt(const std::string& lastChosen) override { m_startedAt.push_back(lastChosen); }

    // The next open-file chooser picks this file; nothing cancels it.
    void ChooseFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    void ChooseColorAnswer(std::optional<platform::Color> colour) { m_colors.push_back(colour); }

    // The filter of every open-file chooser shown, in order.
    const std::vector<std::string>& FileFilters() const { return m_filters; }
    int FileChoosersShown() const { return static_cast<int>(m_filters.size()); }
    const std::vector<platform::Color>& ColorInitials() const { return m_initials; }
    int Unscripted() const { return m_unscripted; }
    // Where each chooser was asked to start, in order (also the colour chooser's empty start).
    const std::vector<std::string>& StartedAt() const { return m_startedAt; }

  private:
    std::deque<std::optional<std::string>> m_files;
    std::deque<std::optional<platform::Color>> m_colors;
    std::vector<std::string> m_filters;
    std::vector<platform::Color> m_initials;
    std::vector<std::string> m_startedAt;
    int m_unscripted = 0;
};

}  // namespace testing_support
