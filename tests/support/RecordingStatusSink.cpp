/*
 * Turns each call into a line in m_events, so a test can compare the order of status and progress
 * calls in one list. The two visibility flags follow the latest show or hide call. Values are
 * recorded as given, without checking positions against the range.
 */
#include "RecordingStatusSink.h"

namespace testing_support {

void RecordingStatusSink::ShowStatus(const std::string& text) {
    m_events.push_back("status " + text);
    m_statusVisible = true;
}

void RecordingStatusSink::HideStatus() {
    m_events.push_back("hide");
    m_statusVisible = false;
}

void RecordingStatusSink::ShowProgress() {
    m_events.push_back("progress show");
    m_progressVisible = true;
}

void RecordingStatusSink::HideProgress() {
    m_events.push_back("progress hide");
    m_progressVisible = false;
}

void RecordingStatusSink::SetRange(int lower, int upper) {
    m_events.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
}

void RecordingStatusSink::SetPos(int pos) {
    m_events.push_back("pos " + std::to_string(pos));
}

void RecordingStatusSink::SetStep(int step) {
    m_events.push_back("step " + std::to_string(step));
}

void RecordingStatusSink::StepIt() {
    m_events.push_back("stepit");
}

std::vector<std::string> RecordingStatusSink::StatusTexts() const {
    std::vector<std::string> texts;
    // Only lines starting with the seven characters "status " count: "status Copying" yields
    // "Copying", while "hide" and "progress show" are passed over.
    for (const std::string& event : m_events)
        if (event.rfind("status ", 0) == 0)
            texts.push_back(event.substr(7));
    return texts;
}

}  // namespace testing_support
