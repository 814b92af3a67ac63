#pragma once
// A Prompter for tests: records every message and answers from a script, in order. Once the
// script is used up a box is answered Ok, a Yes/No question No, and the answer is counted as
// unscripted.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Prompter.h"

namespace testing_support {

class ScriptedPrompter final : public platform::Prompter {
  public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::initializer_list<platform::MessageResult> answers);

    platform::MessageResult Show(const platform::Message& message) override;

    void Answer(platform::MessageResult result) { m_answers.push_back(result); }
    const std::vector<platform::Message>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const;
    int Unscripted() const { return m_unscripted; }
    void Clear() { m_messages.clear(); }

  private:
    std::deque<platform::MessageResult> m_answers;
    std::vector<platform::Message> m_messages;
    int m_unscripted = 0;
};

}  // namespace testing_support
