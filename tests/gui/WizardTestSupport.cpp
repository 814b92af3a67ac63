#include "WizardTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include "dialogs/DialogTemplates.h"
#include "gui/framework/TemplateDialog.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/ProgressSink.h"
#include "support/FileFixture.h"
#include "wizard/ComposeCanvas.h"
#include "wizard/MixedPage.h"
#include "wizard/PageFiles.h"

namespace gui_testing {

using dialogs::ui::TemplateDialog;

PageScript::PageScript() {
    // The filter sits on the application object, so it sees the events of every window, but
    // EnsureApplication must have run before a script is made.
    qApp->installEventFilter(this);
}

PageScript::~PageScript() {
    qApp->removeEventFilter(this);
}

PageScript& PageScript::Then(Action action) {
    m_actions.push_back(std::move(action));
    return *this;
}

bool PageScript::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* page = dynamic_cast<TemplateDialog*>(watched);
        // The library window is a TemplateDialog too; without the id test its showing would use up
        // an action meant for a page.
        if (page != nullptr && page->isWindow() &&
            page->Builder().Template().id != dialogs::kLibraryDialog) {
            m_shown.push_back(page->Builder().Template().id);
            // Show arrives while the window is still opening, so the action waits for the event
            // loop. With the page as context, the call is dropped if the page is destroyed first.
            QTimer::singleShot(0, page, [this, page] { RunNext(page); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageScript::RunNext(TemplateDialog* page) {
    if (m_actions.empty()) {
        ++m_unscripted;
        QTest::keyClick(page, Qt::Key_Escape);
        return;
    }
    // Taken off the queue before it runs: an action may process events, as WaitFor does, and a
    // page shown meanwhile must get the next action. Done() is therefore already true while the
    // last action runs.
    Action action = std::move(m_actions.front());
    m_actions.pop_front();
    action(*page);
}

PageScript::Action ClickOn(int controlId) {
    return
        [controlId](TemplateDialog& page) { page.ControlAs<QAbstractButton>(controlId)->click(); };
}

PageScript::Action PressKey(int key) {
    return [key](TemplateDialog& page) {
        QWidget* target = page.focusWidget() != nullptr ? page.focusWidget() : &page;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    };
}

PageScript::Action Inspect(std::function<void(TemplateDialog& page)> check, int thenClick) {
    return [check = std::move(check), thenClick](TemplateDialog& page) {
        // The check comes first because the click may end the page.
        check(page);
        page.ControlAs<QAbstractButton>(thenClick)->click();
    };
}

bool WaitFor(const std::function<bool()>& pred) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns without
    // processing events, and one that turns true during the last wait still counts.
    while (!pred()) {
        if (clock.elapsed() > 2000)
            return false;
        QTest::qWait(5);
    }
    return true;
}

namespace {

Ending NextEnding(std::deque<Ending>& endings) {
    if (endings.empty())
        return Ending::Continue;
    const Ending ending = endings.front();
    endings.pop_front();
    return ending;
}

platform::Surface LoadBmpOrEmpty(const std::string& path) {
    imaging::DecodeResult loaded = imaging::ReadBmpFile(path);
    // A file that cannot be read gives an empty surface and no test failure at this point.
    return loaded.ok() ? std::move(loaded.image.pixels) : platform::Surface();
}

// The crop and blend stand-ins' work for the current page: canvas, mix, the staged page bitmap.
void BuildCurrentPage(skin::SkinWorkspace& ws) {
    wizard::ComposeCanvas(ws.m_dcCanvas, ws.m_picture, 100, 50, 50, nullptr);
    const std::string& page = ws.m_aPageNumbers[static_cast<std::size_t>(ws.m_nPageIndex)];
    ws.m_dcTemplate = LoadBmpOrEmpty(ws.m_strTemplateDir + "template" + page + ".bmp");
    ws.m_dcMask = LoadBmpOrEmpty(ws.m_strTemplateDir + "mask" + page + ".bmp");
    ws.m_dcMix = ws.m_dcTemplate;
    // The three buffers are allocated together, so empty weights mean that none exists yet; later
    // pages reuse them.
    if (ws.m_pMaskWeights.empty()) {
        ws.m_pMaskWeights.assign(imaging::kMixBufferElements, 0.0f);
        ws.m_pPictureColors.assign(imaging::kMixBufferElements, 0);
        ws.m_pTemplateColors.assign(imaging::kMixBufferElements, 0);
    }
    platform::NullProgress progress;
    wizard::PrepareMixBuffers(ws, progress);
    wizard::MixPage(ws, imaging::BalanceFromBlendPos(100));
    // ASSERT_EQ needs a function returning void and leaves only this one; the caller still
    // advances the page index.
    ASSERT_EQ(imaging::WritePageBitmap(wizard::StagedPagePath(ws, page), ws.m_dcMix, 16),
              imaging::PageWriteError::None);
}

}  // namespace

std::int16_t StandInPage::DoModal() {
    ++m_showings;
    switch (NextEnding(m_endings)) {
        case Ending::Back:
            return wizard::StepBack;
        case Ending::Exit:
            return m_quitCode;
        case Ending::Continue:
            break;
    }
    return m_onContinue(m_workspace);
}

StandInPage CropStandIn(skin::SkinWorkspace& workspace) {
    return StandInPage(workspace, wizard::StepQuitCrop, [](skin::SkinWorkspace& ws) {
        wizard::ComposeCanvas(ws.m_dcCanvas, ws.m_picture, 100, 50, 50, nullptr);
        return wizard::StepNext;
    });
}

StandInPage BlendStandIn(skin::SkinWorkspace& workspace) {
    return StandInPage(workspace, wizard::StepQuit, [](skin::SkinWorkspace& ws) {
        BuildCurrentPage(ws);
        ++ws.m_nPageIndex;
        // With four pages from index 0, the first three showings return StepNextPage and the
        // fourth, raising the index to 4, returns StepNext.
        return ws.m_nPageIndex == ws.m_nPageCount ? wizard::StepNext : wizard::StepNextPage;
    });
}

void MakeTemplate(const std::filesystem::path& folder, const std::vector<std::string>& pages,
                  const std::string& fontPrefix) {
    int shade = 40;
    for (const std::string& page : pages) {
        platform::Surface layout(240, 294, platform::Rgb(60, 90, static_cast<unsigned>(shade)));
        layout.FillRect(0, 0, 240, 30, platform::Rgb(200, 200, 210));
        testing_support::WriteBmp24(folder / ("template" + page + ".bmp"), layout);
        platform::Surface mask(240, 294, 0xFFFFFF);
        mask.FillRect(0, 0, 120, 294, 0);
        testing_support::WriteBmp24(folder / ("mask" + page + ".bmp"), mask);
        testing_support::WriteTextFile(folder / ("text" + page + ".txt"),
                                       fontPrefix + " page " + page + " texts\n");
        // Shades run 40, 100, 160, 220, so the layouts of up to four pages differ.
        shade += 60;
    }
    // Written after the loop, so if the pages include "99", this plain image and the description
    // below replace that page's layout and text, while its mask stays.
    testing_support::WriteBmp24(folder / "template99.bmp",
                                platform::Surface(240, 294, platform::Rgb(10, 200, 10)));
    testing_support::WriteTextFile(folder / "text99.txt", "A test template*");
}

void MakePicture(const std::filesystem::path& path, int width, int height, platform::Color colour) {
    testing_support::WriteBmp24(path, platform::Surface(width, height, colour));
}

}  // namespace gui_testing
