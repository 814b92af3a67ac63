/*
 * Measures labels in a Qt font and paints them onto a surface that is read and written pixel by
 * pixel. Drawing copies the pixels under the label into an image, lets QPainter blend the text
 * over them and writes the result back. Measuring and drawing pick the font by role through the
 * same function, so a measured width belongs to the font that is painted.
 */
#include "gui/framework/QtSheetText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "gui/framework/DialogBuilder.h"

namespace platform::ui {
namespace {

// The length is passed because a string_view need not end in a null byte.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtSheetText::QtSheetText(const QFont& body) : m_body(body), m_title(body) {
    m_title.setBold(true);
    // A font set in pixels has a point size of -1, so its pixel size is scaled by the same 1.4 in
    // whole numbers: 11 gives 77 / 5 = 15.
    if (body.pointSizeF() > 0)
        m_title.setPointSizeF(body.pointSizeF() * 1.4);
    else
        m_title.setPixelSize(std::max(1, body.pixelSize() * 7 / 5));
}

const QFont& QtSheetText::FontOf(imaging::TextRole role) const {
    return role == imaging::TextRole::Title ? m_title : m_body;
}

int QtSheetText::Width(std::string_view text, imaging::TextRole role) const {
    return QFontMetrics(FontOf(role)).horizontalAdvance(FromUtf8(text));
}

int QtSheetText::LineHeight(imaging::TextRole role) const {
    return QFontMetrics(FontOf(role)).height() + 3;
}

int QtSheetText::CapHeight(imaging::TextRole role) const {
    // Adding 0.5 rounds to the nearest pixel: 7.6 gives 8, where the cast alone would give 7.
    return static_cast<int>(QFontMetricsF(FontOf(role)).capHeight() + 0.5);
}

void QtSheetText::Draw(platform::Surface& surface, int x, int y, std::string_view text,
                       platform::Color color, imaging::TextRole role) const {
    const QString words = FromUtf8(text);
    const QFontMetrics metrics(FontOf(role));
    // The label's box with room for strokes past its advance, within the sheet.
    const QRect box =
        QRect(x - metrics.height(), y, metrics.horizontalAdvance(words) + 2 * metrics.height(),
              metrics.height() + 3)
            .intersected(QRect(0, 0, surface.Width(), surface.Height()));
    if (box.isEmpty() || words.isEmpty())
        return;
    QImage image(box.size(), QImage::Format_RGB32);
    for (int row = 0; row < box.height(); ++row)
        for (int col = 0; col < box.width(); ++col) {
            const platform::Color c = surface.GetPixel(box.x() + col, box.y() + row);
            image.setPixel(
                col, row,
                qRgb(static_cast<int>(platform::RedOf(c)), static_cast<int>(platform::GreenOf(c)),
                     static_cast<int>(platform::BlueOf(c))));
        }
    {
        // The inner block ends the painter before the image is read back.
        QPainter painter(&image);
        painter.setFont(FontOf(role));
        painter.setPen(QColor(static_cast<int>(platform::RedOf(color)),
                              static_cast<int>(platform::GreenOf(color)),
                              static_cast<int>(platform::BlueOf(color))));
        // y is the top of the line but drawText takes the baseline, hence the ascent. Subtracting
        // the box's corner keeps a clipped label in place: with x = 5 and a height of 13 the box
        // starts at 0, not -8, and the text at 5.
        painter.drawText(x - box.x(), y - box.y() + metrics.ascent(), words);
    }
    for (int row = 0; row < box.height(); ++row)
        for (int col = 0; col < box.width(); ++col) {
            const QRgb c = image.pixel(col, row);
            surface.SetPixel(
                box.x() + col, box.y() + row,
                platform::Rgb(static_cast<unsigned>(qRed(c)), static_cast<unsigned>(qGreen(c)),
                              static_cast<unsigned>(qBlue(c))));
        }
}

const QtSheetText& DialogSheetText() {
    // Built on the first call and then shared; as it holds fonts, that call must come after the
    // application object exists.
    static const QtSheetText text(dialogs::ui::DialogBuilder::DialogFont());
    return text;
}

}  // namespace platform::ui
