// The library window over the cable on Windows: our PcladpDeviceLink loading the stand-in
// PCLADP.dll of tests/pcladp/, which keeps the handheld in a desktop folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "device/DeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/app/LibraryServices.h"
#include "gui/library/CLibraryDlg.h"
#include "imaging/PageBitmapWriter.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace ids = dialogs::ids::library;
namespace fs = std::filesystem;
using library::ui::CLibraryDlg;
using platform::MessageResult;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// Sets up an archive with one skin and a folder that plays the handheld, both inside one temporary
// folder, and drives the library window through a real cable link. The library behind that link
// learns its folder and its log from environment variables, so a test must have them set before
// OpenWindow creates the link. TearDown clears them again for the next test. Without
// PALTRUNE_CABLE_DIR, SetUp skips and no test body runs.
class LibraryCableTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef PALTRUNE_CABLE_DIR
        GTEST_SKIP() << "the cable's library exists only on Windows";
#else
        gui_testing::EnsureApplication();
        fs::create_directories(Archive());
        fs::create_directories(Hand() / "storage card" / "my documents");
        fs::create_directories(Hand() / "nand disk" / "my documents");
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its page bitmap.
        ASSERT_EQ(imaging::WritePageBitmap((Archive() / "sky00.bmp").string(),
                                           platform::Surface(240, 294, 0x40a020), 24),
                  imaging::PageWriteError::None);
        // Several of the link's 10,000-byte chunks.
        WriteTextFile(Archive() / "sky00.txt", "000,000,000" + std::string(25'000, 'x'));
        // The transfer must leave this page behind while it copies both sky00 files.
        WriteTextFile(Archive() / "sky99.txt", "Green*");
        // Read by the library when it is loaded, which each window's link does anew.
        qputenv("PCLADP_ROOT", QByteArray::fromStdString(Hand().string()));
        qputenv("PCLADP_LOG", QByteArray::fromStdString((m_app.path() / "calls.log").string()));
#endif
    }
    void TearDown() override {
        qunsetenv("PCLADP_ROOT");
        qunsetenv("PCLADP_LOG");
        // Only one test sets PCLADP_LINK, but it is cleared after each, so a handheld that is
        // "down" cannot carry over to the next test in the same process.
        qunsetenv("PCLADP_LINK");
    }
    fs::path Archive() const {
        return m_app.path() / "archive";
    }
    fs::path Hand() const {
        return m_app.path() / "hand";
    }
    fs::path Skins(const char* disk) const {
        return Hand() / disk / "my documents" / "skins";
    }

    std::unique_ptr<CLibraryDlg> OpenWindow() {
#ifdef PALTRUNE_CABLE_DIR
        // The fixture owns the link and the window gets a bare pointer to it. Assigning here
        // destroys the previous link, so an earlier window must be gone before OpenWindow is
        // called again.
        m_cable = device::CreateCableLink(PALTRUNE_CABLE_DIR);
#endif
        CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace);
        services.prompter = &m_prompter;
        services.link = m_cable.get();
        services.appDir = m_app.str();
        auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
        gui_testing::OpenWithoutLoop(*window);
        return window;
    }
    static void Click(const CLibraryDlg& window, int id) {
        window.ControlAs<QAbstractButton>(id)->click();
    }

    testing_support::TempDir m_app;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
    std::unique_ptr<device::DeviceLink> m_cable;
};

TEST_F(LibraryCableTest, TransferListsAndRemovesOnBothDisksThroughTheCable) {
    struct Case {
        const char* disk;
        int radio;
    };
    // Each pass opens a new window and thus a new link, while the handheld's folder stays the
    // same.
    for (const Case& c : {Case{"nand disk", ids::kNand}, Case{"storage card", ids::kCard}}) {
        SCOPED_TRACE(c.disk);
        auto window = OpenWindow();
        Click(*window, c.radio);
        EXPECT_TRUE(gui_testing::ListEntries(*window, ids::kDeviceList).isEmpty());
        Click(*window, ids::kTransfer);
        // The text is 11 + 25,000 = 25,011 bytes, which takes three chunks (10,000, 10,000 and
        // 5,011). Equal contents show that they were joined in order with none lost.
        for (const char* name : {"sky00.bmp", "sky00.txt"})
            EXPECT_EQ(ReadTextFile(Skins(c.disk) / name), ReadTextFile(Archive() / name)) << name;
        EXPECT_FALSE(fs::exists(Skins(c.disk) / "sky99.txt")) << "9x pages stay on the desktop";
        EXPECT_EQ(gui_testing::ListEntries(*window, ids::kDeviceList),
                  QStringList{QStringLiteral("sky")});

        m_workspace.m_pDeviceList->SetCurSel(0);
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        m_prompter.Answer(MessageResult::Yes);
        Click(*window, ids::kRemove);
        EXPECT_FALSE(fs::exists(Skins(c.disk) / "sky00.bmp"));
        EXPECT_TRUE(gui_testing::ListEntries(*window, ids::kDeviceList).isEmpty());
        EXPECT_EQ(m_prompter.Messages().size(), 1u) << "only the question before removing";
        // Without this the second disk's count of messages would include the first disk's
        // question.
        m_prompter.Clear();
    }
    // The entry in the log shows that the files were written by the cable's library and not by
    // some other link.
    EXPECT_NE(ReadTextFile(m_app.path() / "calls.log").find("WilWriteFile"), std::string::npos);
}

TEST_F(LibraryCableTest, AHandheldThatDoesNotAnswerIsToldOnceAndNothingIsListed) {
    // This must come before OpenWindow, which loads the library that reads the environment.
    qputenv("PCLADP_LINK", "down");
    auto window = OpenWindow();
    Click(*window, ids::kUpdateDevice);
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    EXPECT_EQ(m_prompter.Messages()[0].text, "Can not establish communications with your BE300");
    EXPECT_TRUE(gui_testing::ListEntries(*window, ids::kDeviceList).isEmpty());
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
}

}  // namespace
