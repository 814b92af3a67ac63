/*
 * Finishes a staged skin as the last wizard page opens and then shows the result. OnInitDialog
 * writes the description, stamps the font colour, moves the files and only then reads the archive
 * back, so the strip shows what the archive holds. BindControls has to run before that, since it
 * makes the scroll area the strip is put into. The workspace, held by reference, brings the skin
 * name in and takes the built skin's name out.
 */
#include "gui/wizard/CWizFinishPage.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "dialogs/ControlIds.h"
#include "gui/framework/QtSheetText.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "library/PagesSheet.h"
#include "library/SkinPages.h"
#include "platform/Prompter.h"
#include "skin/AppFolders.h"
#include "skin/SkinWorkspace.h"
#include "wizard/FinishSkin.h"
#include "wizard/StepCodes.h"

namespace wizard::ui {

namespace ids = dialogs::ids::finish;

namespace {

// The strip is a panel of its own to the right of the template's window, which grows by it, so
// none of the template's controls moves or is covered.
constexpr int kPanelGap = 8;
constexpr int kPanelTop = 10;
constexpr int kCaptionHeight = 18;
constexpr int kPanelMargin = 10;

// Serves both the trial sheet in BindControls and the real strip, so the width reserved there fits
// what ShowPagesStrip later puts in.
library::SheetLayout StripLayout() {
    library::SheetLayout layout;
    layout.half = true;
    layout.details = false;
    layout.heading = false;
    layout.vertical = true;
    layout.text = &platform::ui::DialogSheetText();
    return layout;
}

}  // namespace

CWizFinishPage::CWizFinishPage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kFinishPage, services), m_workspace(workspace) {}

void CWizFinishPage::BindControls(dialogs::ui::TemplateDialog& window) {
    QObject::connect(window.ControlAs<QPushButton>(ids::kCreateAnother), &QPushButton::clicked,
                     &window, [this] { OnCreateAnother(); });
    const QSize page = window.Client()->size();
    auto* caption = new QLabel(QStringLiteral("The pages of your skin:"), window.Client());
    caption->setGeometry(page.width() + kPanelGap, kPanelTop, 200, kCaptionHeight);
    m_stripArea = new QScrollArea(window.Client());
    m_stripArea->setFrameShape(QFrame::StyledPanel);
    m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stripArea->setFocusPolicy(Qt::NoFocus);
    m_stripArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The window is sized before the archive is read, so a single default page is rendered just to
    // learn the strip's width.
    library::SkinPages onePage;
    onePage.pages.resize(1);
    const int stripWidth = library::RenderPagesSheet(onePage, StripLayout()).Width();
    // The scroll bar's width is counted in even while the bar is hidden: the horizontal bar is
    // switched off, so a covered edge could not be scrolled into view.
    const int areaWidth = stripWidth + 2 * m_stripArea->frameWidth() +
                          m_stripArea->verticalScrollBar()->sizeHint().width();
    m_stripArea->setGeometry(page.width() + kPanelGap, kPanelTop + kCaptionHeight, areaWidth,
                             page.height() - kPanelTop - kCaptionHeight - kPanelMargin);
    // With a template 500 wide and an area of 200 this gives 500 + 8 + 200 + 10 = 718; the height
    // stays.
    window.SetClientSize(QSize(page.width() + kPanelGap + areaWidth + kPanelMargin, page.height()));
}

// Runs before the page shows, so its boxes come first.
void CWizFinishPage::OnInitDialog() {
    // A failure here is reported and the next steps still run. The move comes last because the two
    // steps before it work on the staged files.
    if (const auto failure = WriteStagedDescription(m_workspace))
        Prompter().Show({*failure, "Can't write the description", platform::MessageButtons::Ok,
                         platform::MessageIcon::None});
    for (const std::string& name : StampStagedFontColor(m_workspace))
        Prompter().Show(FontColorFailureMessage(name));
    // The built skin's name is recorded only when the move is complete and moved at least one
    // file; otherwise m_builtSkin keeps its earlier value.
    if (const auto report = MoveStagedFilesToArchive(m_workspace); !report.Complete())
        Prompter().Show(ArchiveMoveFailureMessage(report));
    else if (!report.moved.empty())
        m_workspace.m_builtSkin = m_workspace.m_strSkinName;
    // The next skin starts from its own template's words.
    m_workspace.m_description.reset();
    ShowPagesStrip();
}

void CWizFinishPage::ShowPagesStrip() {
    const library::SkinPages pages = library::ReadSkinPages(
        skin::ArchiveFolder(m_workspace.m_strAppDir), m_workspace.m_strSkinName);
    m_strip = library::RenderPagesSheet(pages, StripLayout());
    auto* strip = new QLabel;
    strip->setPixmap(QPixmap::fromImage(platform::ui::SurfaceToImage(m_strip)));
    strip->setAccessibleName(QStringLiteral("The pages of your skin"));
    strip->setAccessibleDescription(QString::fromStdString(library::DescribeSkinPages(pages)));
    // The scroll area takes ownership of the label and sizes it from its size hint during this
    // call, so the pixmap has to be set first.
    m_stripArea->setWidget(strip);
}

void CWizFinishPage::OnCreateAnother() {
    // The template page fills its name box from this string, so clearing it makes the next skin
    // start without a name.
    m_workspace.m_strSkinName.clear();
    EndDialog(StepRestart);
}

}  // namespace wizard::ui
