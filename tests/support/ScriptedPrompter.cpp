#include "ScriptedPrompter.h"

namespace testing_support {

ScriptedPrompter::ScriptedPrompter(std::initializer_list<platform::MessageResult> answers)
    : m_aAnswers(answers) {}

platform::MessageResult ScriptedPrompter::Show(const platform::Message& message) {
    m_aMessages.push_back(message);
    if (!m_aAnswers.empty()) {
        platform::MessageResult answer = m_aAnswers.front();
        m_aAnswers.pop_front();
        return answer;
    }
    ++m_nUnscripted;
    return message.buttons == platform::MessageButtons::YesNo ? platform::MessageResult::No
                                                              : platform::MessageResult::Ok;
}

std::vector<std::string> ScriptedPrompter::Texts() const {
    std::vector<std::string> texts;
    for (const platform::Message& message : m_aMessages)
        texts.push_back(message.text);
    return texts;
}

}  // namespace testing_support
