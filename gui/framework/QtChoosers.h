#pragma once
// The open-file chooser (QFileDialog) and the colour chooser (QColorDialog).
#include <string>

#include "platform/Choosers.h"

class QString;
class QWidget;

namespace platform::ui {

class QtChoosers final : public Choosers {
  public:
    // lastChosen: the file chosen last, whose folder the open-file chooser starts in.
    explicit QtChoosers(QWidget* owner, std::string lastChosen = {})
        : m_owner(owner), m_lastChosen(std::move(lastChosen)) {}

    std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
    void StartAt(const std::string& lastChosen) override { m_lastChosen = lastChosen; }
    std::optional<Color> ChooseColor(Color initial) override;

  private:
    QWidget* m_owner;
    std::string m_lastChosen;
};

// "Name|*.a;*.b|Other (*.c)|*.c||" to Qt's "Name (*.a *.b);;Other (*.c)": each entry shows its
// own patterns, a name's parenthesised patterns being replaced by the entry's.
QString ToQtFilter(const std::string& filter);

}  // namespace platform::ui
