/*
 * Logs each request, then takes the next scripted answer from the front of its queue, with
 * separate queues for files and colours.
 */
#include "ScriptedChoosers.h"

namespace testing_support {

std::optional<std::string> ScriptedChoosers::ChooseOpenFile(const std::string& filter) {
    m_filters.push_back(filter);
    // A scripted nullopt is also a cancel, but it leaves m_unscripted alone; only an empty queue
    // raises it.
    if (m_files.empty()) {
        ++m_unscripted;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(m_files.front());
    m_files.pop_front();
    return answer;
}

std::optional<platform::Color> ScriptedChoosers::ChooseColor(platform::Color initial) {
    m_initials.push_back(initial);
    if (m_colors.empty()) {
        ++m_unscripted;
        return std::nullopt;
    }
    const std::optional<platform::Color> answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

}  // namespace testing_support
