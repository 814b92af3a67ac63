#include "ScriptedChoosers.h"

namespace testing_support {

std::optional<std::string> ScriptedChoosers::ChooseOpenFile(const std::string& filter) {
    m_aFilters.push_back(filter);
    if (m_aFiles.empty()) {
        ++m_nUnscripted;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(m_aFiles.front());
    m_aFiles.pop_front();
    return answer;
}

std::optional<platform::Color> ScriptedChoosers::ChooseColor(platform::Color initial) {
    m_aInitials.push_back(initial);
    if (m_aColors.empty()) {
        ++m_nUnscripted;
        return std::nullopt;
    }
    const std::optional<platform::Color> answer = m_aColors.front();
    m_aColors.pop_front();
    return answer;
}

}  // namespace testing_support
