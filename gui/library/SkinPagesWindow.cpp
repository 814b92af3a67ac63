#include "gui/library/SkinPagesWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/framework/QtSheetText.h"
#include "gui/framework/SurfacePainter.h"
#include "library/PagesSheet.h"

namespace library::ui {

namespace {

// Room the window leaves around the sheet: the layout's margins, the description, the button.
constexpr int kChromeWidth = 40;
constexpr int kChromeHeight = 120;

}  // namespace

SkinPagesWindow::SkinPagesWindow(const std::string& archiveFolder, const std::string& skin,
                                 QWidget* owner)
    : QDialog(owner), m_pages(ReadSkinPages(archiveFolder, skin)) {
    setWindowTitle(QStringLiteral("Pages of \"%1\"").arg(QString::fromStdString(skin)));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* description = new QLabel(this);
    description->setTextFormat(Qt::PlainText);  // the words come from a file
    description->setWordWrap(true);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    description->setText(m_pages.description.empty() ? QStringLiteral("(no description)")
                                                     : QString::fromStdString(m_pages.description));
    auto* area = new QScrollArea(this);
    auto* sheet = new QLabel;
    // In the area before it is sized: a label of its own, a window, would be cut to 2/3 of the
    // screen.
    area->setWidget(sheet);
    m_sheetLabel = sheet;
    ShowSheet(false);
    sheet->setAccessibleName(QStringLiteral("Pages"));
    sheet->setAccessibleDescription(QString::fromStdString(DescribeSkinPages(m_pages)));
    area->setAccessibleName(QStringLiteral("Sheet of the pages"));
    area->setBackgroundRole(QPalette::Base);
    auto* sample = new QCheckBox(QStringLiteral("Show sample text"), this);
    sample->setAccessibleName(QStringLiteral("Show sample text"));
    connect(sample, &QCheckBox::toggled, this, [this](bool on) { ShowSheet(on); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(description);
    column->addWidget(area, 1);
    column->addWidget(sample);
    column->addWidget(buttons);

    // As large as the pages need, within the screen; the scroll bars do the rest.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int bars = area->verticalScrollBar()->sizeHint().width();
    resize(std::min(m_sheet.Width() + kChromeWidth + bars, screen.width() * 9 / 10),
           std::min(m_sheet.Height() + kChromeHeight + bars, screen.height() * 9 / 10));
}

void SkinPagesWindow::ShowSheet(bool sampleText) {
    SheetLayout layout;
    layout.heading = false;
    layout.sampleText = sampleText;
    layout.text = &platform::ui::DialogSheetText();
    m_sheet = RenderPagesSheet(m_pages, layout);
    if (m_sheetLabel) {
        m_sheetLabel->setPixmap(QPixmap::fromImage(platform::ui::SurfaceToImage(m_sheet)));
        m_sheetLabel->adjustSize();
    }
}

}  // namespace library::ui
