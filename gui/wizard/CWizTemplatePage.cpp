/*
 * Lets the user choose a template, name the skin and edit its description, then stages the files.
 * A choice writes the template's folder into the workspace; preview and description are both read
 * from there, so the folder has to be set before either is refreshed. The description box is
 * filled by code as well as by the user, and m_fillingDescription tells the two apart, so that
 * only the user's edits reach the workspace. "Continue" passes the name to StageAndTell, whose
 * result ends the dialog.
 */
#include "gui/wizard/CWizTemplatePage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <optional>

#include "dialogs/ControlIds.h"
#include "gui/framework/PaintedPicture.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/RememberedPlaces.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/framework/TemplateDialog.h"
#include "imaging/PageSize.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/Prompter.h"
#include "skin/SkinFiles.h"
#include "skin/SkinWorkspace.h"
#include "wizard/PageFiles.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard::ui {
namespace {

namespace ids = dialogs::ids::templates;

// The preview's top-left corner lies this far left of the client area's right edge.
constexpr int kPreviewFromRight = 250;
constexpr int kPreviewTop = 10;

// The description box and its label, in dialog units: under the name, across to the right edge
// of the preview, above the buttons.
constexpr dialogs::DialogControl kDescriptionLabel{
    dialogs::kNoId, dialogs::ControlKind::StaticText, "Description:", 13, 220, 47, 10, 0};
// The label ends at 13 + 47 = 60, which leaves 5 units before the box; the box runs on to 65 + 278
// = 343.
constexpr dialogs::DialogControl kDescriptionBox{
    dialogs::kNoId, dialogs::ControlKind::EditBox, "", 65, 218, 278, 27, 0};

}  // namespace

CWizTemplatePage::CWizTemplatePage(skin::SkinWorkspace& workspace, const WizardServices& services)
    : DialogPage(dialogs::kTemplatePage, services), m_workspace(workspace) {}

void CWizTemplatePage::BindControls(dialogs::ui::TemplateDialog& window) {
    // This also sets the description and preview pointers back to null until the lines below make
    // the new ones. AddDescriptionBox needs the name field for the tab order, so it has to come
    // later.
    m_controls = {window.List(ids::kTemplateList), window.ControlAs<QLineEdit>(ids::kSkinName)};
    QObject::connect(window.ControlAs<QListWidget>(ids::kTemplateList),
                     &QListWidget::itemSelectionChanged, &window,
                     [this] { OnSelChangeTemplate(); });
    QObject::connect(window.ControlAs<QPushButton>(ids::kContinue), &QPushButton::clicked, &window,
                     [this] { StageSkinFiles(); });
    AddDescriptionBox(window);
    m_controls.preview = new dialogs::ui::PaintedPicture(
        *window.Client(),
        QRect(window.Client()->width() - kPreviewFromRight, kPreviewTop, imaging::kPageWidth,
              imaging::kPageHeight),
        QStringLiteral("Template preview"));
}

void CWizTemplatePage::AddDescriptionBox(dialogs::ui::TemplateDialog& window) {
    auto* label = new QLabel(QStringLiteral("Description:"), window.Client());
    label->setGeometry(dialogs::ui::DialogBuilder::PixelRect(kDescriptionLabel));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* box = new QPlainTextEdit(window.Client());
    box->setGeometry(dialogs::ui::DialogBuilder::PixelRect(kDescriptionBox));
    // Without this the Tab key would type a tab into the text instead of moving on.
    box->setTabChangesFocus(true);
    box->setAccessibleName(QStringLiteral("Description"));
    m_controls.description = box;
    // After the name in the tab order, before "Exit" comes round again.
    QWidget::setTabOrder(m_controls.skinName, box);
    // textChanged also fires when code sets the text, so the handler checks m_fillingDescription
    // before it takes the text as the user's.
    QObject::connect(box, &QPlainTextEdit::textChanged, &window, [this] { OnDescriptionEdited(); });
}

void CWizTemplatePage::OnInitDialog() {
    platform::ui::QtListModel& list = *m_controls.templates;
    ListTemplates(m_workspace.m_strAppDir, list, m_workspace.m_sharedDir);
    // With no template at all nothing is chosen; "Continue" then says so. The template chosen
    // last time comes first while it is still listed.
    int first = 0;
    const std::string last =
        platform::ui::Remembered(platform::ui::RememberedPlace::Template).toStdString();
    // Templates are matched by their list text. Without a match the first entry stays chosen; if
    // two entries had the same text, the later one would win.
    for (int i = 0; i < list.GetCount() && !last.empty(); ++i)
        if (list.GetText(i) == last)
            first = i;
    list.SetCurSel(first);
    // An empty folder stands for no template: the preview and the description then skip reading
    // and show their empty state.
    m_workspace.m_strTemplateDir =
        list.GetCount() > 0
            ? TemplateDirOf(m_workspace.m_strAppDir, list.GetText(first), m_workspace.m_sharedDir)
            : std::string();
    m_controls.skinName->setText(QString::fromStdString(m_workspace.m_strSkinName));
    // Both calls read m_strTemplateDir, so they have to come after it is set.
    ShowTemplatePreview();
    ShowTemplateDescription();
}

void CWizTemplatePage::OnPaint(QPainter& painter, int right) {
    // Unscaled; where the preview is smaller or missing the window shows through.
    platform::ui::PaintSurface(painter, right - kPreviewFromRight, kPreviewTop, m_dcTemplatePreview,
                               0, 0, imaging::kPageWidth, imaging::kPageHeight);
}

void CWizTemplatePage::OnSelChangeTemplate() {
    platform::ui::QtListModel& list = *m_controls.templates;
    const int selected = list.GetCurSel();
    // With nothing selected, the folder, preview and description of the last choice stay as they
    // are.
    if (selected < 0)
        return;
    m_workspace.m_strTemplateDir =
        TemplateDirOf(m_workspace.m_strAppDir, list.GetText(selected), m_workspace.m_sharedDir);
    // Stored as the list text, because that is what OnInitDialog compares when the page opens
    // again.
    platform::ui::Remember(platform::ui::RememberedPlace::Template,
                           QString::fromStdString(list.GetText(selected)));
    ShowTemplatePreview();
    ShowTemplateDescription();
}

// Typed words win over the template's own. After typing "Blue", a template without a description
// page shows an empty, disabled box, yet the workspace keeps "Blue", and the next template that
// has such a page shows "Blue" again.
void CWizTemplatePage::ShowTemplateDescription() {
    QPlainTextEdit* box = m_controls.description;
    // No value and an empty text differ here: no value turns the box off, while an empty text
    // leaves it on with nothing in it.
    const std::optional<std::string> own =
        m_workspace.m_strTemplateDir.empty()
            ? std::nullopt
            : wizard::TemplateDescription(m_workspace.m_strTemplateDir);
    box->setEnabled(own.has_value());
    box->setPlaceholderText(own ? QString()
                                : QStringLiteral("This template has no description page."));
    // Words the user typed stay while templates are browsed (also past one without a
    // description page, which keeps none) and over a refused "Continue".
    const bool typed = m_workspace.m_description.has_value() && own.has_value();
    // setPlainText emits textChanged during the call, so the flag has to enclose it. Otherwise the
    // template's own words would be stored as typed and carried over to the next template.
    m_fillingDescription = true;
    box->setPlainText(
        QString::fromStdString(typed ? *m_workspace.m_description : own.value_or("")));
    m_fillingDescription = false;
}

void CWizTemplatePage::OnDescriptionEdited() {
    if (m_fillingDescription)
        return;
    QPlainTextEdit* box = m_controls.description;
    // The text is measured as UTF-8 bytes, not characters, so an "é" typed as one character counts
    // as two.
    const std::string typed = box->toPlainText().toStdString();
    const std::string fitted = skin::FitDescription(typed);
    // A shorter result means that something was cut: 300 plain letters come back as 259. The box
    // is rewritten only then, so ordinary typing does not lose the cursor position.
    if (fitted.size() < typed.size()) {
        // Past 259 bytes (or at a zero byte) the text is cut back, the cursor at its end.
        m_fillingDescription = true;
        // This would call the handler again from within itself; the flag makes that inner call
        // return at once.
        box->setPlainText(QString::fromStdString(fitted));
        box->moveCursor(QTextCursor::End);
        m_fillingDescription = false;
    }
    // An emptied box is stored too, as an empty text rather than no value, so browsing to another
    // template does not bring that template's words back.
    m_workspace.m_description = fitted;
}

void CWizTemplatePage::ShowTemplatePreview() {
    // Loads before the description is set, since an empty surface decides between "No preview" and
    // the template's name.
    RefreshTemplatePreview();
    const int selected = m_controls.templates->GetCurSel();
    m_controls.preview->Describe(
        m_dcTemplatePreview.IsEmpty() || selected < 0
            ? QStringLiteral("No preview")
            : QStringLiteral("Preview of the template %1")
                  .arg(QString::fromStdString(m_controls.templates->GetText(selected))));
    // Starts 5 pixels left of the preview, which lies 250 from the right edge, and is drawn at
    // once so the new choice shows immediately.
    Window()->Client()->repaint(Window()->Client()->width() - 255, 0, 255, 310);
}

void CWizTemplatePage::StageSkinFiles() {
    const std::string typed = m_controls.skinName->text().toStdString();
    // The window closes whatever the result. After a refusal the edited description is still in
    // the workspace, and the next window fills its box from there.
    EndDialog(wizard::StageAndTell(m_workspace, typed, Prompter()));
}

void CWizTemplatePage::RefreshTemplatePreview() {
    // Emptied first, so a missing folder or a failed read does not leave the previous template's
    // preview behind.
    m_dcTemplatePreview = platform::Surface();
    if (m_workspace.m_strTemplateDir.empty())
        return;
    // The file name is appended directly, so m_strTemplateDir has to end with a separator.
    const std::string preview = m_workspace.m_strTemplateDir + "preview.bmp";
    // Existence alone decides: a preview.bmp that is there but does not decode gives an empty
    // preview, with no second try at page 00.
    const std::string chosen = platform::PathExists(preview)
                                   ? preview
                                   : wizard::TemplatePagePath(m_workspace, "template", "00");
    imaging::DecodeResult loaded = imaging::ReadBmpFile(platform::ResolvePath(chosen));
    if (loaded.ok())
        m_dcTemplatePreview = std::move(loaded.image.pixels);
}

}  // namespace wizard::ui
