#pragma once
// Labels on a sheet set in a Qt font, so the pages a window shows are labelled as its dialogs
// are: each label is painted by QPainter over the sheet's own pixels.
#include <QFont>

#include "imaging/SheetText.h"

namespace platform::ui {

class QtSheetText final : public imaging::SheetText {
  public:
    // body: the labels' font; a title is set larger and bold.
    explicit QtSheetText(const QFont& body);

    int Width(std::string_view text, imaging::TextRole role) const override;
    int LineHeight(imaging::TextRole role) const override;
    int CapHeight(imaging::TextRole role) const override;
    void Draw(platform::Surface& surface, int x, int y, std::string_view text,
              platform::Color color, imaging::TextRole role) const override;

  private:
    const QFont& FontOf(imaging::TextRole role) const;

    QFont m_body;
    QFont m_title;
};

// The text of the dialogs' font.
const QtSheetText& DialogSheetText();

}  // namespace platform::ui
