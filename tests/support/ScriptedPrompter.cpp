/*
 * Takes each prompt's answer from the front of a queue and keeps a copy of each message, so a test
 * can check afterwards what was asked.
 */
#include "ScriptedPrompter.h"

namespace testing_support {

ScriptedPrompter::ScriptedPrompter(std::initializer_list<platform::MessageResult> answers)
    : m_answers(answers) {}

platform::MessageResult ScriptedPrompter::Show(const platform::Message& message) {
    // Stored before an answer is chosen, so Texts() also lists the prompts nobody scripted.
    m_messages.push_back(message);
    if (!m_answers.empty()) {
        platform::MessageResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    ++m_unscripted;
    return message.buttons == platform::MessageButtons::YesNo ? platform::MessageResult::No
                                                              : platform::MessageResult::Ok;
}

std::vector<std::string> ScriptedPrompter::Texts() const {
    std::vector<std::string> texts;
    for (const platform::Message& message : m_messages)
        texts.push_back(message.text);
    return texts;
}

}  // namespace testing_support
