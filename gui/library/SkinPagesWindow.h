#pragma once
// The pages window of an archived skin: its description above every page at full size side by
// side, each with its page number, depth, file size and (pages 00 to 29) font colour, scrolling
// when they do not fit. The same view as the command line's contact sheet.
#include <QDialog>
#include <QLabel>
#include <string>

#include "library/SkinPages.h"
#include "platform/Surface.h"

namespace library::ui {

class SkinPagesWindow final : public QDialog {
  public:
    // Reads the skin's pages from the archive folder (ending in '/') at once.
    SkinPagesWindow(const std::string& archiveFolder, const std::string& skin, QWidget* owner);

    const SkinPages& Pages() const { return m_pages; }
    // The pages as painted, without the description, which the window shows as text.
    const platform::Surface& Sheet() const { return m_sheet; }

  private:
    // Renders the sheet again, with sample text on the pages or without.
    void ShowSheet(bool sampleText);

    SkinPages m_pages;
    QLabel* m_sheetLabel = nullptr;
    platform::Surface m_sheet;
};

}  // namespace library::ui
