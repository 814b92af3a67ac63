// The library window driven as a user would: a real window over an archive in a temporary app
// folder, a desktop folder standing in for the handheld, and scripted message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "GuiTestSupport.h"
#include "device/FolderDeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/app/LibraryServices.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/QtSheetText.h"
#include "gui/library/CLibraryDlg.h"
#include "gui/library/SkinPagesWindow.h"
#include "imaging/PageBitmapWriter.h"
#include "library/ArchiveCatalogue.h"
#include "library/PagesSheet.h"
#include "platform/PathResolve.h"
#include "platform/TrashJournal.h"
#include "platform/Utf8Path.h"
#include "skin/SkinTransaction.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "support/TrashNote.h"

namespace {

namespace ids = dialogs::ids::library;

namespace fs = std::filesystem;
using library::ui::CLibraryDlg;
using platform::MessageResult;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// Compared character for character with what the prompter recorded, so the wording and the blank
// line must change here and in the window together.
constexpr char kDeleteQuestion[] =
    "The delete skin will no longer be available for download.\n\nDo you wish to continue?";
// Differs from the delete question by more than a word or two on purpose of the checks: the
// recorded text tells a test whether the archive's Delete or the handheld's Remove has run.
constexpr char kRemoveQuestion[] =
    "The delete skin will no longer be available on your BE.\n\nDo you wish to continue?";
// Expected with an empty caption, a single OK button and the exclamation icon when the link cannot
// be opened.
constexpr char kLinkDown[] = "Can not establish communications with your BE300";

// Forwards to the handheld folder and records what the window showed at every write.
class WatchingLink final : public device::DeviceLink {
  public:
    // The inner link is held by reference and must outlive this object; the callback is moved in
    // and kept for the object's life.
    WatchingLink(device::DeviceLink& inner, std::function<void()> onWrite)
        : m_inner(inner), m_onWrite(std::move(onWrite)) {}
    std::int32_t WilRapiChkCeRapi() override { return m_inner.WilRapiChkCeRapi(); }
    std::int32_t WilRapiInit() override { return m_inner.WilRapiInit(); }
    std::int32_t WilCreateDirectory(const char16_t* path, void* security) override {
        return m_inner.WilCreateDirectory(path, security);
    }
    device::WilHandle WilFindFirstFile(const char16_t* pattern, device::FindData* data) override {
        return m_inner.WilFindFirstFile(pattern, data);
    }
    std::int32_t WilFindNextFile(device::WilHandle search, device::FindData* data) override {
        return m_inner.WilFindNextFile(search, data);
    }
    std::int32_t WilFindClose(device::WilHandle search) override {
        return m_inner.WilFindClose(search);
    }
    device::WilHandle WilCreateFile(const char16_t* path, std::uint32_t access,
                                    std::uint32_t shareMode, void* security, std::uint32_t creation,
                                    std::uint32_t flags, void* templateFile) override {
        return m_inner.WilCreateFile(path, access, shareMode, security, creation, flags,
                                     templateFile);
    }
    // The one call that does more than forward. A transfer writes from inside the button's click
    // handler, so this is where a test can look at the window while the copy is still running.
    std::int32_t WilWriteFile(device::WilHandle file, const void* data, std::uint32_t count,
                              std::uint32_t* written, void* overlapped) override {
        // Runs before the bytes are forwarded, so the callback sees the window as it stands while
        // the write is still to come.
        m_onWrite();
        return m_inner.WilWriteFile(file, data, count, written, overlapped);
    }
    std::int32_t WilCloseHandle(device::WilHandle file) override {
        return m_inner.WilCloseHandle(file);
    }
    std::int32_t WilDeleteFile(const char16_t* path) override {
        return m_inner.WilDeleteFile(path);
    }

  private:
    device::DeviceLink& m_inner;
    // Called without a check, and calling an empty std::function throws, so a test with nothing to
    // watch passes a lambda with an empty body.
    std::function<void()> m_onWrite;
};

// Gives each test its own archive, handheld folder and trash in temporary folders, with two skins
// already in the archive. Tests add files before they open the window, queue the answers before
// the click that asks for them, and then check the lists, the files and the recorded messages.
class LibraryWindowTest : public ::testing::Test {
  protected:
    // Widgets need a QApplication, so that comes first. The data folder is redirected before a
    // window exists, because opening one can already move files to the trash, as the interrupted
    // move shows.
    void SetUp() override {
        gui_testing::EnsureApplication();
        // Delete moves skins to the trash: one of the test's own.
        m_savedData = qgetenv("XDG_DATA_HOME");
        // The environment belongs to the whole process, so TearDown has to put the old value back
        // or later tests would inherit this test's folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data.path().string()));
        m_archive = m_appDir.path() / "archive";
        m_nand = m_device / "nand disk" / "my documents" / "skins";
        fs::create_directories(m_archive);
        fs::create_directories(m_nand);
        // Only the parent of the card's skins folder is made. The test that chooses "CF" relies on
        // this to see that the window creates the folder itself.
        fs::create_directories(m_device / "storage card" / "my documents");
        // The window shows a description only as far as the star: "A full moon*ignored" appears as
        // "A full moon". The names differ in case so that tests can check the order of the list.
        AddSkin("sky", platform::Rgb(30, 90, 200), "Clouds over the bay*");
        AddSkin("Moon", platform::Rgb(200, 200, 40), "A full moon*ignored");
    }

    void TearDown() override {
        // An unset variable and one set to nothing both read as empty, so both end up unset.
        if (m_savedData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_savedData);
    }
    // The freedesktop.org layout: trashed files lie in Trash/files below XDG_DATA_HOME. It does
    // not hold for the Recycle Bin, so the callers leave Windows out.
    fs::path Trashed(const std::string& name) const {
        return m_data.path() / "Trash" / "files" / name;
    }

    // Writes three files, a picture, its text and the 99 text with the description, which is the
    // count behind "(3 files)" in the status messages. A failed ASSERT here returns from this
    // helper only; the calling test goes on.
    void AddSkin(const std::string& name, platform::Color colour, const std::string& text) {
        // One flat colour over 240 by 294 pixels, so a single pixel read from the window tells
        // which skin is previewed.
        const platform::Surface page(240, 294, colour);
        ASSERT_EQ(imaging::WritePageBitmap((m_archive / (name + "00.bmp")).string(), page, 24),
                  imaging::PageWriteError::None);
        WriteTextFile(m_archive / (name + "00.txt"), "000,000,000 page text");
        WriteTextFile(m_archive / (name + "99.txt"), text);
    }

    // Opens the window over the fixture's folders and returns with it open, so the test body can
    // click at once. Without a link the fixture's own handheld folder is used; with folders given,
    // they alone say where the archive is.
    std::unique_ptr<CLibraryDlg> OpenWindow(device::DeviceLink* link = nullptr,
                                            std::optional<skin::ProgramFolders> folders = {}) {
        // As the application wires it, the wizard behind "Create a Custom Skin ..." included.
        CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace);
        services.prompter = &m_prompter;
        services.link = link != nullptr ? link : &m_link;
        // Left empty when folders are given, so a test that passes folders proves that the window
        // took its archive from them.
        services.appDir = folders ? "" : m_appDir.str();
        services.folders = std::move(folders);
        auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
        gui_testing::OpenWithoutLoop(*window);
        return window;
    }

    static QStringList Entries(const CLibraryDlg& window, int id) {
        return gui_testing::ListEntries(window, id);
    }
    static QString Description(const CLibraryDlg& window) {
        return window.ControlAs<QLabel>(ids::kDescription)->text();
    }
    // QAbstractButton::click does nothing on a disabled button. On an enabled one the connected
    // handlers run before it returns, so results can be checked on the next line.
    static void Click(const CLibraryDlg& window, int id) {
        window.ControlAs<QAbstractButton>(id)->click();
    }

    testing_support::TempDir m_appDir;
    testing_support::TempDir m_data;
    QByteArray m_savedData;
    fs::path m_archive;
    // Initialised from m_appDir, and m_link below from this member. Members are initialised in the
    // order they are declared, so these three must keep theirs.
    fs::path m_device = m_appDir.path() / "device";
    fs::path m_nand;
    // Shared by the test and its windows: the tests read the selection through the list pointers
    // it holds, and more than one window may be opened over it in turn.
    skin::SkinWorkspace m_workspace;
    // Holds the queued answers and records each message shown. An empty record therefore proves
    // that the user was asked and told nothing.
    testing_support::ScriptedPrompter m_prompter;
    device::FolderDeviceLink m_link{m_device};
};

TEST_F(LibraryWindowTest, StartsWithTheFirstSkinShownAndTheHandheldNotContacted) {
    auto window = OpenWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Paltrune 2.00"));
    EXPECT_EQ(Entries(*window, ids::kAvailableList),
              (QStringList{QStringLiteral("Moon"), QStringLiteral("sky")}));
    // Rows count from 0, and -1 stands for no selection.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), 0);
    EXPECT_EQ(Description(*window), QStringLiteral("A full moon"));
    // This placeholder is what shows that the handheld has not been read: the folder behind the
    // link is there, and listing it would have emptied the list.
    EXPECT_EQ(Entries(*window, ids::kDeviceList), QStringList{QStringLiteral("Not Updated")});
    EXPECT_TRUE(window->IsNandSelected());
    EXPECT_FALSE(window->ControlAs<QRadioButton>(ids::kCard)->isChecked());
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_FALSE(window->Control(ids::kProgressBar)->isVisible());
    EXPECT_EQ(m_workspace.m_strAppDir, m_appDir.str());
    EXPECT_TRUE(m_prompter.Messages().empty());

    // QWidget::grab renders the window afresh instead of reading the screen, so this shows what
    // the window paints, whatever lies over it.
    const QImage shown = window->grab().toImage();
    gui_testing::SaveScreenshot(*window, QStringLiteral("library"));
    // The picture starts at (15,15) and is 240 by 294, so its last pixel is at 15+240-1 = 254 and
    // 15+294-1 = 308, the corner checked next.
    EXPECT_EQ(shown.pixel(15, 15), qRgb(200, 200, 40)) << "the preview's top-left corner";
    EXPECT_EQ(shown.pixel(254, 308), qRgb(200, 200, 40)) << "the preview's bottom-right corner";
    // The black frame stands three pixels outside the picture on each side: 15-3 = 12 at the left
    // and top, 254+3 = 257 at the right, 308+3 = 311 at the bottom.
    for (const QPoint corner : {QPoint(12, 12), QPoint(257, 12), QPoint(12, 311), QPoint(257, 311)})
        EXPECT_EQ(shown.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    const QRgb window_colour = window->palette().color(QPalette::Window).rgb();
    // (14,14) and (255,309) are the pixels diagonally next to the picture's corners. They catch a
    // picture drawn one pixel too large or shifted towards the frame.
    EXPECT_EQ(shown.pixel(14, 14), window_colour) << "a strip of window between frame and picture";
    EXPECT_EQ(shown.pixel(255, 309), window_colour);
}

// A change a kill interrupted (the mark written, sky00.bmp set aside, its new page prepared) is
// finished before the archive is listed, and the status panel says so.
TEST_F(LibraryWindowTest, AnInterruptedChangeIsFinishedAtStartAndSaidInTheStatusPanel) {
    // From here until the window opens there is no sky00.bmp in the archive. A listing made before
    // the change was finished would find the skin without its first page.
    fs::rename(m_archive / "sky00.bmp", m_archive / skin::SetAsideName("sky00.bmp"));
    // Plain text in place of a bitmap: finishing the change puts the prepared file in place and
    // cannot depend on its being a picture.
    WriteTextFile(m_archive / skin::PreparedName("sky00.bmp"), "the new page");
    // The mark is an empty file here, so its presence alone has to be enough to make the window
    // finish the change.
    WriteTextFile(m_archive / skin::kChangeMark, "");
    auto window = OpenWindow();
    EXPECT_EQ(Entries(*window, ids::kAvailableList),
              (QStringList{QStringLiteral("Moon"), QStringLiteral("sky")}));
    EXPECT_EQ(testing_support::ReadTextFile(m_archive / "sky00.bmp"), "the new page");
    EXPECT_TRUE(window->Control(ids::kStatusPanel)->isVisible());
    // The count is of pages changed, not of files touched: the set-aside page, the prepared one
    // and the mark together make "1 file".
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text().toStdString(),
              "Paltrune finished an interrupted change of 1 file in " +
                  platform::ResolvePath(m_appDir.str() + "archive/") + ".");
    // The whole folder is compared, so a leftover mark, set-aside page or prepared page would fail
    // the test as surely as a missing page.
    EXPECT_EQ(testing_support::EntryNames(m_archive),
              (std::vector<std::string>{"Moon00.bmp", "Moon00.txt", "Moon99.txt", "sky00.bmp",
                                        "sky00.txt", "sky99.txt"}));
}

// A Delete a kill cut short (its note left, one page in the trash, the rest still in the archive)
// is finished before the archive is listed, and the status panel says so.
TEST_F(LibraryWindowTest, AnInterruptedMoveToTheTrashIsFinishedAtStart) {
#ifdef _WIN32
    GTEST_SKIP() << "the freedesktop.org trash; the Recycle Bin takes a skin in one call";
#endif
    const fs::path trash = m_data.path() / "Trash";
    const fs::path archive =
        platform::PathFromUtf8(platform::ResolvePath(m_appDir.str() + "archive/"));
    // Pairs each file's place in the archive with its name in the trash, in the order the note
    // lists them.
    std::vector<testing_support::NotedTrashFile> files;
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky99.txt"})
        files.push_back({archive / name, name});
    testing_support::WriteTrashNote(archive / platform::kTrashNoteName, "sky", trash, files);
    // The first two files are put in the trash with different flags and the third not at all, so
    // the move has to be taken up from three different states.
    testing_support::PutInTrash(trash, files[0], true, true);
    testing_support::PutInTrash(trash, files[1], true, false);
    auto window = OpenWindow();
    // "sky" must be gone from the first listing already, which holds only if the move is finished
    // before the archive is read.
    EXPECT_EQ(Entries(*window, ids::kAvailableList), QStringList{QStringLiteral("Moon")});
    EXPECT_TRUE(window->Control(ids::kStatusPanel)->isVisible());
    // The count covers the whole skin as noted, including what had reached the trash before this
    // start.
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text().toStdString(),
              "Paltrune finished an interrupted move of the skin \"sky\" (3 files) to the trash " +
                  trash.string() + ".");
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky99.txt"})
        EXPECT_TRUE(fs::exists(Trashed(name))) << name;
    EXPECT_EQ(testing_support::EntryNames(m_archive),
              (std::vector<std::string>{"Moon00.bmp", "Moon00.txt", "Moon99.txt"}));
}

TEST_F(LibraryWindowTest, SelectingASkinShowsItsPreviewAndDescription) {
    auto window = OpenWindow();
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(1);  // as a click does
    EXPECT_EQ(Description(*window), QStringLiteral("Clouds over the bay"));
    // (100,100) lies well inside the picture, which covers 15 to 254 across and 15 to 308 down, so
    // it carries the skin's flat colour.
    EXPECT_EQ(window->grab().toImage().pixel(100, 100), qRgb(30, 90, 200));
}

// On the screen, not only in a fresh rendering: the window's area where the preview lies is
// painted again when another skin is chosen.
TEST_F(LibraryWindowTest, ChoosingAnotherSkinPaintsItsPreviewOnTheScreen) {
    auto window = OpenWindow();
    // Lets the first paints of the new window happen now, so that the watch installed below
    // records only what the new selection causes.
    QApplication::processEvents();
    // Gathers the areas of the paint events it sees. It overrides a virtual function and has no
    // signals or slots, so a local class without Q_OBJECT is enough.
    struct PaintWatch final : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            // False passes the event on. With true the widget would never be painted, and the
            // watch would change what it measures.
            return false;
        }
    } watch;
    window->Client()->installEventFilter(&watch);
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(1);
    // Widget updates are queued and not painted at once, so the events must be processed before
    // the recorded region is read.
    QApplication::processEvents();
    EXPECT_TRUE(watch.painted.contains(QRect(15, 15, 240, 294)))
        << watch.painted.boundingRect().x() << "," << watch.painted.boundingRect().y() << " "
        << watch.painted.boundingRect().width() << "x" << watch.painted.boundingRect().height();
}

TEST_F(LibraryWindowTest, AnEmptyArchiveSelectsNothingAndPaintsNoPreview) {
    // Takes away the two skins SetUp added, then makes the folder again, so the archive exists and
    // is empty rather than missing.
    fs::remove_all(m_archive);
    fs::create_directories(m_archive);
    auto window = OpenWindow();
    EXPECT_TRUE(Entries(*window, ids::kAvailableList).isEmpty());
    EXPECT_EQ(Description(*window), QString());
    const QImage shown = window->grab().toImage();
    // Where a preview would be there is plain window colour, so no picture is drawn when nothing
    // is selected.
    EXPECT_EQ(shown.pixel(100, 100), window->palette().color(QPalette::Window).rgb());
}

TEST_F(LibraryWindowTest, DeleteAsksFirstAndNoKeepsEverything) {
    auto window = OpenWindow();
    // The answer is queued first because the question is asked, and answered, inside the click.
    m_prompter.Answer(MessageResult::No);
    Click(*window, ids::kDelete);
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    const platform::Message expected{kDeleteQuestion, "Delete Skin",
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None};
    // Compares text, caption, buttons and icon in one go.
    EXPECT_EQ(m_prompter.Messages()[0], expected);
    EXPECT_TRUE(fs::exists(m_archive / "Moon00.bmp"));
    EXPECT_EQ(Entries(*window, ids::kAvailableList).size(), 2);
}

TEST_F(LibraryWindowTest, DeleteWithYesRemovesTheSkinAndShowsTheNext) {
    auto window = OpenWindow();
    m_prompter.Answer(MessageResult::Yes);
    // Deletes "Moon", the skin in row 0 that the window selected when it opened.
    Click(*window, ids::kDelete);
    EXPECT_FALSE(fs::exists(m_archive / "Moon00.bmp"));
    EXPECT_FALSE(fs::exists(m_archive / "Moon99.txt"));
    EXPECT_TRUE(fs::exists(m_archive / "sky00.bmp"));
#ifndef _WIN32  // the Recycle Bin keeps its files where only the shell looks
    for (const char* name : {"Moon00.bmp", "Moon00.txt", "Moon99.txt"})
        EXPECT_TRUE(fs::exists(Trashed(name))) << name << ": in the trash, to be put back";
#endif
    EXPECT_TRUE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Moved the skin \"Moon\" (3 files) to the trash."));
    gui_testing::SaveScreenshot(*window, QStringLiteral("library-trashed"));
    EXPECT_EQ(Entries(*window, ids::kAvailableList), QStringList{QStringLiteral("sky")});
    // "sky" was in row 1 and moves up to row 0 when "Moon" goes. The selection stays on row 0, and
    // the description and preview must follow to the new skin.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), 0);
    EXPECT_EQ(Description(*window), QStringLiteral("Clouds over the bay"));
    EXPECT_EQ(window->grab().toImage().pixel(100, 100), qRgb(30, 90, 200));
}

TEST_F(LibraryWindowTest, DeleteWhereNoTrashTakesTheSkinKeepsItAndSaysSo) {
#ifdef _WIN32
    GTEST_SKIP() << "the freedesktop.org trash; Windows moves to the Recycle Bin";
#endif
    // With an ordinary file in the place of the Trash folder no folder can be made below it, so
    // the move fails before it has taken a page.
    testing_support::WriteTextFile(m_data.path() / "Trash", "a file where the trash would be");
    auto window = OpenWindow();
    m_prompter.Answer(MessageResult::Yes);
    Click(*window, ids::kDelete);
    // The question comes first and the notice of the failure second, hence index 1 below.
    ASSERT_EQ(m_prompter.Messages().size(), 2u);
    EXPECT_NE(m_prompter.Texts()[1].find("was not moved to the trash, and nothing was deleted"),
              std::string::npos)
        << m_prompter.Texts()[1];
    EXPECT_EQ(m_prompter.Messages()[1].caption, "Delete Skin");
    EXPECT_TRUE(fs::exists(m_archive / "Moon00.bmp"));
    // Both skins are still listed: the entry may leave the list only when its files have left the
    // archive.
    EXPECT_EQ(Entries(*window, ids::kAvailableList).size(), 2);
}

TEST_F(LibraryWindowTest, UpdateListsTheArchiveAgainWithNothingSelected) {
    auto window = OpenWindow();
    AddSkin("aurora", platform::Rgb(0, 255, 0), "Lights*");
    Click(*window, ids::kUpdateArchive);
    // "aurora" comes before "Moon", so the order ignores case; by character code the capital M
    // would come first.
    EXPECT_EQ(
        Entries(*window, ids::kAvailableList),
        (QStringList{QStringLiteral("aurora"), QStringLiteral("Moon"), QStringLiteral("sky")}));
    // Listing again clears the selection, unlike opening the window, which selects the first skin.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), -1);
    EXPECT_EQ(Description(*window), QStringLiteral("A full moon")) << "the description stays";
}

TEST_F(LibraryWindowTest, UpdateCfAndNandListTheChosenHandheldFolder) {
    // Written without content, since listing goes by file names. Pages 00 and 99 of "sky" must
    // come out as one entry, without the page number.
    WriteTextFile(m_nand / "sky00.bmp");
    WriteTextFile(m_nand / "sky99.bmp");
    WriteTextFile(m_nand / "moon00.bmp");
    auto window = OpenWindow();
    Click(*window, ids::kUpdateDevice);
    EXPECT_EQ(Entries(*window, ids::kDeviceList),
              (QStringList{QStringLiteral("moon"), QStringLiteral("sky")}));
    // Choosing a storage lists it at once, with no further click on the update button; the click
    // on "Nand" below shows the same on the way back.
    Click(*window, ids::kCard);
    EXPECT_FALSE(window->IsNandSelected());
    EXPECT_TRUE(Entries(*window, ids::kDeviceList).isEmpty());
    // SetUp made only "my documents" on the card, so the skins folder was created by choosing the
    // card.
    EXPECT_TRUE(fs::is_directory(m_device / "storage card" / "my documents" / "skins"));
    Click(*window, ids::kNand);
    EXPECT_EQ(Entries(*window, ids::kDeviceList).size(), 2);
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_TRUE(m_prompter.Messages().empty());
}

// The program's folder could not be written, so the archive is the user's: the status panel says
// where until a handheld operation takes the panel.
TEST_F(LibraryWindowTest, AnArchiveAwayFromAReadOnlyProgramFolderIsNamedInTheStatusPanel) {
    skin::ProgramFolders folders{m_appDir.str(), "/opt/paltrune/", true, ""};
    // The null link makes OpenWindow use the fixture's handheld folder.
    auto window = OpenWindow(nullptr, folders);
    EXPECT_EQ(m_workspace.m_strAppDir, m_appDir.str());
    EXPECT_EQ(m_workspace.m_sharedDir, "/opt/paltrune/");
    EXPECT_EQ(Entries(*window, ids::kAvailableList).size(), 2);
    EXPECT_TRUE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text().toStdString(),
              "The skin archive is in " + m_appDir.str() +
                  "archive/: the program's folder /opt/paltrune/ cannot be written.");
    // As plain text, a path with characters such as < or & is shown as it is and not read as
    // markup.
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->textFormat(), Qt::PlainText);
    gui_testing::SaveScreenshot(*window, QStringLiteral("library-archive-elsewhere"));
    // A handheld operation takes the panel for its own text and hides it when done, so the notice
    // about the archive is gone afterwards.
    Click(*window, ids::kUpdateDevice);
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(LibraryWindowTest, WithNoFolderForTheArchiveTheWindowSaysSoAndCloses) {
    skin::ProgramFolders folders;
    folders.problem =
        "there is no folder for the skin archive: neither XDG_DATA_HOME nor HOME "
        "names a folder";
    // Built by hand rather than with OpenWindow, because the test needs the result of DoModal
    // itself.
    CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace);
    services.prompter = &m_prompter;
    services.link = &m_link;
    services.folders = folders;
    CLibraryDlg window(m_workspace, services);
    // Nothing here closes the window, so DoModal has to return by itself; if the window stayed
    // open the test would hang.
    EXPECT_EQ(window.DoModal(), dialogs::kIdCancel);
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    // The problem is given without a capital or a full stop, because the message sets it in the
    // middle of its own sentence.
    EXPECT_EQ(m_prompter.Messages()[0].text, "Paltrune cannot start: " + folders.problem + ".");
    EXPECT_EQ(m_prompter.Messages()[0].icon, platform::MessageIcon::Exclamation);
    // The workspace's folder stays empty, so no later step can take some other folder for the
    // archive.
    EXPECT_EQ(m_workspace.m_strAppDir, "");
}

TEST_F(LibraryWindowTest, TransferShowsItsProgressAndCopiesTheSkinToTheHandheld) {
    // A sound page of several chunks, so the check before the transfer has nothing to say.
    ASSERT_EQ(imaging::WritePageBitmap((m_archive / "Moon01.bmp").string(),
                                       platform::Surface(240, 294, 0x404040), 24),
              imaging::PageWriteError::None);
    // 11 characters of colour and 25,000 of filler make 25,011 bytes, so this one file needs
    // several writes.
    WriteTextFile(m_archive / "Moon01.txt", "000,000,000" + std::string(25'000, 'x'));
    // Copies of what the window showed at one write. They are checked after the click, when the
    // panel and the bar are hidden again and the widgets can no longer tell.
    struct Seen {
        QString status;
        bool panel, bar;
    };
    std::vector<Seen> seen;
    // Declared before the link because the callback captures it by reference, while the window
    // needs the link to open. The pointer is null until OpenWindow returns, so no write may happen
    // while the window is opening.
    std::unique_ptr<CLibraryDlg> window;
    WatchingLink watching(m_link, [&] {
        // Only the first write takes the screenshot; the later ones just add to the record.
        if (seen.empty())
            gui_testing::SaveScreenshot(*window, QStringLiteral("library-transfer"));
        seen.push_back({window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
                        window->Control(ids::kStatusPanel)->isVisible(),
                        window->Control(ids::kProgressBar)->isVisible()});
    });
    window = OpenWindow(&watching);
    Click(*window, ids::kTransfer);

    for (const char* name : {"Moon00.bmp", "Moon00.txt", "Moon01.bmp", "Moon01.txt"})
        EXPECT_EQ(ReadTextFile(m_nand / name), ReadTextFile(m_archive / name)) << name;
    EXPECT_FALSE(fs::exists(m_nand / "Moon99.txt")) << "9x pages stay on the desktop";
    // The handheld list is read again after the copy, without a click on its update button: it
    // held only the placeholder before.
    EXPECT_EQ(Entries(*window, ids::kDeviceList), QStringList{QStringLiteral("Moon")});
    // Without this check a transfer that wrote nothing would pass the loop below unseen.
    ASSERT_FALSE(seen.empty());
    for (const Seen& step : seen) {
        EXPECT_TRUE(step.panel);
        EXPECT_TRUE(step.bar);
        // "Moon0" is the common start of Moon00 and Moon01, so one check fits each file of the
        // skin.
        EXPECT_TRUE(step.status.startsWith(QStringLiteral("Transferring file: Moon0")))
            << step.status.toStdString();
    }
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    EXPECT_FALSE(window->Control(ids::kProgressBar)->isVisible());
}

// What reaches the screen while the copy runs, not a fresh rendering: the panel keeps the raised
// frame around its sunken edge, as the window shows it when painted whole.
TEST_F(LibraryWindowTest, TheStatusPanelKeepsItsRaisedFrameOnTheScreenDuringATransfer) {
    std::unique_ptr<CLibraryDlg> window;
    QImage onScreen, painted;
    QRect panel;
    WatchingLink watching(m_link, [&] {
        // Keeps the first write's pictures; the later writes return here.
        if (!onScreen.isNull())
            return;
        QWidget* status = window->Control(ids::kStatusPanel);
        // Used below as an offset into the picture of the whole window, which holds as long as the
        // panel's parent starts at the window's top-left corner.
        panel = status->geometry();
        // Reads what is really on the screen, while the grab in the next step renders the panel
        // afresh. A frame that was overpainted and not repaired shows up only in the first.
        onScreen = window->screen()->grabWindow(window->winId()).toImage();
        painted = status->grab().toImage();
    });
    window = OpenWindow(&watching);
    // Before the window is exposed there may be nothing of it on the screen to read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Click(*window, ids::kTransfer);
    ASSERT_FALSE(onScreen.isNull());
    // Pixels are compared by widget coordinates, so one logical pixel must be one image pixel. On
    // a scaled screen the sizes differ and the test stops here.
    ASSERT_EQ(painted.size(), panel.size());
    // The outer two rings: the raised frame.
    for (int ring = 0; ring < 2; ++ring) {
        SCOPED_TRACE(ring);
        // Every seventh pixel is enough to find a gap in an edge. Ring 1 starts and ends one pixel
        // further in than ring 0.
        for (int x = ring; x < panel.width() - ring; x += 7) {
            ASSERT_EQ(onScreen.pixel(panel.left() + x, panel.top() + ring), painted.pixel(x, ring))
                << "top, x " << x;
        }
        for (int y = ring; y < panel.height() - ring; y += 7) {
            ASSERT_EQ(onScreen.pixel(panel.left() + ring, panel.top() + y), painted.pixel(ring, y))
                << "left, y " << y;
        }
    }
    // Guards the loops above: if frame and face had the same colour, a frame painted over by the
    // face would still match.
    EXPECT_NE(painted.pixel(0, panel.height() / 2), painted.pixel(8, panel.height() / 2))
        << "the frame differs from the face it surrounds";
}

// Tab goes round the tab stops in template order; "CF" and "Nand" are one stop, at the checked one.
TEST_F(LibraryWindowTest, TabVisitsTheTabStopsInTemplateOrderAndTheRadioGroupOnce) {
    auto window = OpenWindow();
    // Keyboard focus follows the active window, so the test waits for activation before it sends a
    // key.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Control(ids::kAvailableList)->setFocus(Qt::TabFocusReason);
    std::vector<int> visited;
    // Ten rounds for nine stops, the two radio buttons counting as one, so the last entry shows
    // that Tab comes back to the archive list.
    for (int i = 0; i < 10; ++i) {
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        // Stays 0 for a widget that is not among the candidates, so an unexpected tab stop appears
        // in the result instead of being passed over.
        int id = 0;
        for (int candidate :
             {ids::kAvailableList, ids::kDeviceList, ids::kRemove, ids::kDelete, ids::kTransfer,
              ids::kUpdateArchive, ids::kUpdateDevice, ids::kCard, ids::kNand, ids::kCreateSkin})
            if (window->Control(candidate) == focused)
                id = candidate;
        visited.push_back(id);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(visited,
              (std::vector<int>{ids::kAvailableList, ids::kDeviceList, ids::kTransfer, ids::kRemove,
                                ids::kDelete, ids::kUpdateArchive, ids::kUpdateDevice, ids::kNand,
                                ids::kCreateSkin, ids::kAvailableList}));
    // The group's single stop moves with the checked button: after "CF" is chosen it takes Tab and
    // "Nand" no longer does.
    Click(*window, ids::kCard);
    EXPECT_NE(window->Control(ids::kCard)->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(window->Control(ids::kNand)->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(LibraryWindowTest, OverTheCableTheListSaysSo) {
    // It forwards to the same folder, but the object the window gets is not a FolderDeviceLink,
    // and that is enough to change the place named in the texts.
    WatchingLink cable(m_link, [] {});  // a link that is no desktop folder
    auto window = OpenWindow(&cable);
    Click(*window, ids::kUpdateDevice);
    EXPECT_EQ(window->Control(ids::kDeviceList)->toolTip(),
              QStringLiteral("Nand: on the BE300, through the cable"));
    // Reads the label's text, which remains after the operation; whether the panel is still
    // visible is not checked here.
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Updating skin files list...\nNand: on the BE300, through the cable"));
}

TEST_F(LibraryWindowTest, RemoveAsksThenDeletesTheHandheldSkin) {
    WriteTextFile(m_nand / "sky00.bmp");
    WriteTextFile(m_nand / "sky99.bmp");
    // Starts with "sky" but is another skin. Removing by a bare prefix would take it along, so the
    // name has to be followed directly by the page number.
    WriteTextFile(m_nand / "skyline00.bmp");
    auto window = OpenWindow();
    Click(*window, ids::kUpdateDevice);
    m_workspace.m_pDeviceList->SetCurSel(0);  // "sky"
    m_prompter.Answer(MessageResult::No);
    // Answered with No. The entry must stay selected, because the second click below acts on it
    // without a new selection.
    Click(*window, ids::kRemove);
    EXPECT_TRUE(fs::exists(m_nand / "sky00.bmp"));
    m_prompter.Answer(MessageResult::Yes);
    Click(*window, ids::kRemove);
    EXPECT_EQ(m_prompter.Texts(), (std::vector<std::string>{kRemoveQuestion, kRemoveQuestion}));
    EXPECT_FALSE(fs::exists(m_nand / "sky00.bmp"));
    EXPECT_FALSE(fs::exists(m_nand / "sky99.bmp"));
    EXPECT_TRUE(fs::exists(m_nand / "skyline00.bmp"));
    EXPECT_EQ(Entries(*window, ids::kDeviceList), QStringList{QStringLiteral("skyline")});
}

TEST_F(LibraryWindowTest, LinkDownShowsTheMessageOnceAndLeavesTheListEmpty) {
    // The folder does not exist, which to the link is a handheld that does not answer.
    device::FolderDeviceLink unplugged(m_appDir.path() / "no handheld here");
    auto window = OpenWindow(&unplugged);
    Click(*window, ids::kUpdateDevice);
    // One failed update may involve several calls on the link, yet the user is told once.
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    const platform::Message expected{kLinkDown, "", platform::MessageButtons::Ok,
                                     platform::MessageIcon::Exclamation};
    EXPECT_EQ(m_prompter.Messages()[0], expected);
    EXPECT_TRUE(Entries(*window, ids::kDeviceList).isEmpty())
        << "\"Not Updated\" does not come back";
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
}

// One way to close the window and the result DoModal must return for it: 1 for OK, 2 for Cancel.
// The name appears in the message when a row fails.
struct CloseCase {
    const char* name;
    int key;  // 0: the close box
    int expected;
};

TEST_F(LibraryWindowTest, EnterEscapeAndTheCloseBoxCloseTheWindow) {
    const CloseCase cases[] = {
        {"Enter in the archive list is OK", Qt::Key_Return, 1},
        {"Escape is Cancel", Qt::Key_Escape, 2},
        {"the close box is Cancel", 0, 2},
    };
    for (const CloseCase& row : cases) {
        CLibraryDlg::Services services;
        services.prompter = &m_prompter;
        services.link = &m_link;
        services.appDir = m_appDir.str();
        CLibraryDlg window(m_workspace, services);
        // DoModal blocks, so the closing step is queued first and runs once the window's own event
        // loop has started. With the window as context, the call is dropped if the window is gone
        // by then.
        QTimer::singleShot(0, &window, [&window, &row] {
            if (row.key == 0) {
                window.close();
                return;
            }
            // Sent to whatever has the focus on opening, as a key press by the user would be.
            QTest::keyClick(window.focusWidget(), static_cast<Qt::Key>(row.key));
        });
        EXPECT_EQ(window.DoModal(), row.expected) << row.name;
    }
    EXPECT_TRUE(m_prompter.Messages().empty()) << "nothing is asked";
}

TEST_F(LibraryWindowTest, CreateACustomSkinRunsTheWizardOverTheDisabledWindow) {
    auto window = OpenWindow();
    QString title;
    bool modalOverWindow = false;
    // The click below does not return while the wizard is open, so this has to be queued before it
    // and runs inside the wizard's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* page = QApplication::activeModalWidget();
        // A failed ASSERT in here leaves only the lambda; the checks after the click then fail on
        // the empty title and the false flag.
        ASSERT_NE(page, nullptr);
        title = page->windowTitle();
        modalOverWindow =
            page->parentWidget() == window.get() && page->windowModality() == Qt::ApplicationModal;
        // Ends the wizard, without which the click would never return.
        QTest::keyClick(page, Qt::Key_Escape);
    });
    Click(*window, ids::kCreateSkin);
    EXPECT_EQ(title, QStringLiteral("Morlith 1.0"));
    EXPECT_TRUE(modalOverWindow);
    // Row 0 was selected before, so -1 shows that the archive is listed again even when the wizard
    // is cancelled.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), -1) << "the archive was listed again";
    EXPECT_EQ(Entries(*window, ids::kAvailableList).size(), 2);
}

TEST_F(LibraryWindowTest, TheSkinTheWizardBuiltIsSelectedAndShown) {
    CLibraryDlg::Services services;
    services.prompter = &m_prompter;
    services.link = &m_link;
    services.appDir = m_appDir.str();
    // Switches the wizard's replacement between building a skin and being cancelled. The lambda
    // captures it by reference, so changing it later affects the open window.
    bool built = true;
    // As the wizard ends: the archive listed again, nothing selected.
    services.runWizard = [&](QWidget&, platform::ListModel& available) {
        // Cleared on each run, so that a cancelled run does not leave the name of the skin built
        // before it. This name is how the window learns which entry to select.
        m_workspace.m_builtSkin.clear();
        if (built) {
            AddSkin("aurora", platform::Rgb(0, 255, 0), "Lights*");
            m_workspace.m_builtSkin = "aurora";
        }
        library::ListArchiveSkins(m_workspace, available);
    };
    auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
    gui_testing::OpenWithoutLoop(*window);
    // Puts the selection on another skin first, so the check after the wizard cannot pass on a
    // selection that was merely kept.
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(1);  // "sky"
    Click(*window, ids::kCreateSkin);
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kAvailableList)->currentItem()->text(),
              QStringLiteral("aurora"));
    // "aurora" sorts before "Moon" and "sky", hence row 0.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), 0);
    EXPECT_EQ(Description(*window), QStringLiteral("Lights"));
    EXPECT_EQ(window->grab().toImage().pixel(100, 100), qRgb(0, 255, 0));

    // With no skin built the name is empty, and the selection the listing cleared stays cleared.
    built = false;  // cancelled: as the wizard leaves it
    Click(*window, ids::kCreateSkin);
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), -1);
}

TEST_F(LibraryWindowTest, TheDeleteKeyDeletesInTheArchiveAndRemovesOnTheHandheld) {
    WriteTextFile(m_nand / "sky00.bmp");
    auto window = OpenWindow();
    // Fills the handheld list; until then it holds only the "Not Updated" placeholder and there is
    // no skin to remove.
    Click(*window, ids::kUpdateDevice);
    auto& available = *window->ControlAs<QListWidget>(ids::kAvailableList);
    auto& device = *window->ControlAs<QListWidget>(ids::kDeviceList);
    // Two answers are queued, one for each key press; the order of the recorded questions below
    // shows which list handled which key.
    m_prompter.Answer(MessageResult::Yes);
    m_prompter.Answer(MessageResult::Yes);
    available.setCurrentRow(0);  // "Moon"
    QTest::keyClick(&available, Qt::Key_Delete);
    device.setCurrentRow(0);  // "sky"
    QTest::keyClick(&device, Qt::Key_Delete);
    EXPECT_EQ(m_prompter.Texts(), (std::vector<std::string>{kDeleteQuestion, kRemoveQuestion}));
    EXPECT_FALSE(fs::exists(m_archive / "Moon00.bmp"));
    EXPECT_TRUE(fs::exists(m_archive / "sky00.bmp"));
    EXPECT_FALSE(fs::exists(m_nand / "sky00.bmp"));
    EXPECT_EQ(Entries(*window, ids::kAvailableList), QStringList{QStringLiteral("sky")});
}

// Opens a list's context menu at the entry, checks its captions and chooses one.
void ChooseFromMenu(QListWidget& list, int row, const QStringList& captions,
                    const QString& chosen) {
    // Set only if a menu really came up. The checks inside the timer prove nothing when it never
    // runs or finds no menu, so this is checked at the end.
    bool shown = false;
    // The menu holds up the signal below until it is closed, so the step that uses it must be
    // queued first. The lambda refers to locals of this function and relies on running before the
    // function returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        shown = true;
        QStringList seen;
        // Stays null when the caption is not in the menu. Nothing is triggered then, and the
        // comparison of the captions reports what was there.
        QAction* pick = nullptr;
        for (QAction* action : menu->actions()) {
            seen << action->text();
            if (action->text() == chosen)
                pick = action;
        }
        EXPECT_EQ(seen, captions);
        // Closed before the entry is triggered, so the handler runs with no popup open.
        menu->close();
        if (pick != nullptr)
            pick->trigger();
    });
    const QPoint at = list.visualItemRect(list.item(row)).center();
    // Emitted directly in place of a right click. The position is in the viewport's coordinates,
    // the same that visualItemRect returns.
    emit list.customContextMenuRequested(at);
    EXPECT_TRUE(shown);
}

// The exact captions in their order. The empty string is the separator, which a QMenu lists among
// its actions with no text, and the ellipsis is one character, not three dots.
const QStringList kArchiveMenu = {QStringLiteral("Pages…"),
                                  QStringLiteral("Rename…"),
                                  QStringLiteral("Transfer"),
                                  QStringLiteral("Delete"),
                                  QString(),
                                  QStringLiteral("Export…"),
                                  QStringLiteral("Import…")};

TEST_F(LibraryWindowTest, TheArchiveMenuActsOnTheEntryUnderThePointer) {
    auto window = OpenWindow();
    auto& list = *window->ControlAs<QListWidget>(ids::kAvailableList);
    ASSERT_EQ(Entries(*window, ids::kAvailableList),
              (QStringList{QStringLiteral("Moon"), QStringLiteral("sky")}));
    m_prompter.Answer(MessageResult::Yes);
    // Row 0 is still selected from the opening, so deleting "sky" in row 1 proves that the menu
    // acts on the entry under the pointer.
    ChooseFromMenu(list, 1, kArchiveMenu, QStringLiteral("Delete"));
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kDeleteQuestion});
    EXPECT_FALSE(fs::exists(m_archive / "sky00.bmp"));
    EXPECT_TRUE(fs::exists(m_archive / "Moon00.bmp"));
    // With "sky" gone, "Moon" is the one entry left, in row 0.
    ChooseFromMenu(list, 0, kArchiveMenu, QStringLiteral("Transfer"));
    EXPECT_TRUE(fs::exists(m_nand / "Moon00.bmp")) << "the same handler as the button";
}

TEST_F(LibraryWindowTest, TheHandheldMenuRemoves) {
    WriteTextFile(m_nand / "sky00.bmp");
    auto window = OpenWindow();
    Click(*window, ids::kUpdateDevice);
    m_prompter.Answer(MessageResult::Yes);
    ChooseFromMenu(*window->ControlAs<QListWidget>(ids::kDeviceList), 0,
                   {QStringLiteral("Remove"), QStringLiteral("Copy to Archive")},
                   QStringLiteral("Remove"));
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kRemoveQuestion});
    EXPECT_FALSE(fs::exists(m_nand / "sky00.bmp"));
}

TEST_F(LibraryWindowTest, RenameFromTheMenuOrF2KeepsTheSkinSelected) {
    std::vector<std::string> asked;
    // Used from the front, one for each time a name is asked for; no value means the user
    // cancelled. There is no check for an empty list, so there must be as many answers as
    // questions.
    std::vector<std::optional<std::string>> answers = {"Evening sky", std::nullopt, "moon",
                                                       "Sunrise"};
    CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace);
    services.prompter = &m_prompter;
    services.link = &m_link;
    services.appDir = m_appDir.str();
    services.askNewName = [&](const std::string& skin) {
        asked.push_back(skin);
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    CLibraryDlg window(m_workspace, services);
    // Ends the modal loop as soon as it starts. DoModal has then set the window up and returned,
    // and show() brings it back for the test to work on.
    QTimer::singleShot(0, &window, [&window] { window.EndDialog(0); });
    window.DoModal();
    window.show();
    auto& list = *window.ControlAs<QListWidget>(ids::kAvailableList);

    ChooseFromMenu(list, 1, kArchiveMenu, QStringLiteral("Rename…"));
    // The new name moves the skin from row 1 to row 0, since "Evening sky" sorts before "Moon",
    // and the selection has to move with it.
    EXPECT_EQ(Entries(window, ids::kAvailableList),
              (QStringList{QStringLiteral("Evening sky"), QStringLiteral("Moon")}));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(Description(window), QStringLiteral("Clouds over the bay"));
    // The 99 text is renamed with the pages; otherwise the description would be lost.
    EXPECT_TRUE(fs::exists(m_archive / "Evening sky99.txt"));

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_F2);  // cancelled: nothing changes
    QTest::keyClick(&list, Qt::Key_F2);  // "moon" is "Moon" in another case: refused
    // One message for two presses of F2: cancelling is silent and only the refused name is
    // reported.
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    EXPECT_EQ(m_prompter.Messages()[0].caption, "Rename Skin");
    EXPECT_NE(m_prompter.Texts()[0].find("already exists"), std::string::npos);
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_F2);
    // Each question is given the skin's current name: "Evening sky" twice, since neither the
    // cancelled nor the refused attempt changed it.
    EXPECT_EQ(asked, (std::vector<std::string>{"sky", "Evening sky", "Evening sky", "Moon"}));
    EXPECT_EQ(Entries(window, ids::kAvailableList),
              (QStringList{QStringLiteral("Evening sky"), QStringLiteral("Sunrise")}));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("Sunrise"));
    EXPECT_EQ(Description(window), QStringLiteral("A full moon"));
}

TEST_F(LibraryWindowTest, DoubleClickOrPagesOpensEveryPageWithItsDetails) {
    const platform::Surface page01(240, 294, platform::Rgb(250, 120, 10));
    // Written with 16 bits where the others have 24, so the depth shown for each page can be told
    // apart.
    ASSERT_EQ(imaging::WritePageBitmap((m_archive / "sky01.bmp").string(), page01, 16),
              imaging::PageWriteError::None);
    ASSERT_EQ(imaging::WritePageBitmap((m_archive / "sky99.bmp").string(), page01, 24),
              imaging::PageWriteError::None);
    // The three leading numbers are the page's font colour in the order red, green, blue, checked
    // below as Rgb(0, 128, 255).
    WriteTextFile(m_archive / "sky01.txt", "000,128,255 second page");
    auto window = OpenWindow();
    auto& list = *window->ControlAs<QListWidget>(ids::kAvailableList);
    const QRect sky = list.visualItemRect(list.item(1));
    // A double-click is a press, a release and the double-click of the second press.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, sky.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, sky.center());
    auto* pages = dynamic_cast<library::ui::SkinPagesWindow*>(window->PagesWindow());
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->windowTitle(), QStringLiteral("Pages of \"sky\""));
    // Three pages: 00, 01 and 99, so the picture numbered 99 counts as a page as well.
    ASSERT_EQ(pages->Pages().pages.size(), 3u);
    EXPECT_EQ(pages->Pages().pages[1].fontColor, platform::Rgb(0, 128, 255));
    EXPECT_EQ(pages->Pages().pages[0].depth, 24);
    EXPECT_EQ(pages->Pages().pages[1].depth, 16);
    library::SheetLayout layout;
    layout.heading = false;
    // Labelled in the dialogs' font, as the window's other text is.
    layout.text = &platform::ui::DialogSheetText();
    // Renders the same pages a second time with the expected layout and compares the whole
    // picture, so a difference in font or heading fails the test.
    EXPECT_EQ(pages->Sheet(), library::RenderPagesSheet(pages->Pages(), layout));
    // True if some label has both the description's text and the plain text format; neither alone
    // is enough.
    bool describedAsText = false;
    for (QLabel* label : pages->findChildren<QLabel*>())
        describedAsText =
            describedAsText || (label->text() == QStringLiteral("Clouds over the bay") &&
                                label->textFormat() == Qt::PlainText);
    EXPECT_TRUE(describedAsText);
    gui_testing::SaveScreenshot(*pages, QStringLiteral("library_pages"));
    pages->close();
    ChooseFromMenu(list, 0, kArchiveMenu, QStringLiteral("Pages…"));
    ASSERT_NE(window->PagesWindow(), nullptr);
    EXPECT_EQ(window->PagesWindow()->windowTitle(), QStringLiteral("Pages of \"Moon\""));
    window->PagesWindow()->close();
}

}  // namespace

namespace {

// The pages window's "Show sample text" renders the sheet again with the entries on the pages.
TEST(SkinPagesWindowTest, SampleTextBoxRedrawsTheSheet) {
    gui_testing::EnsureApplication();
    testing_support::TempDir dir;
    // File names are appended to it directly, so it has to end with a separator.
    const std::string archive = dir.str();
    ASSERT_EQ(imaging::WritePageBitmap(archive + "sky00.bmp",
                                       platform::Surface(240, 294, platform::Rgb(20, 30, 40)), 16),
              imaging::PageWriteError::None);
    // The colour comes first, followed by the lines for items and rows. Without entries of its own
    // the page might give the sample text nowhere to go.
    testing_support::WriteTextFile(dir.path() / "sky00.txt",
                                   "255,255,255\nitems=8,32,232,248\nrows=6\n");
    library::ui::SkinPagesWindow window(archive, "sky", nullptr);
    // With this attribute a close would call delete on the window, and this one lives on the
    // stack.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Kept as a copy, because the sheet is rendered again at each click on the box.
    const platform::Surface plain = window.Sheet();
    QCheckBox* sample = nullptr;
    // Looked up by accessible name, so that name is part of what this test holds fixed.
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->accessibleName() == QStringLiteral("Show sample text"))
            sample = box;
    ASSERT_NE(sample, nullptr);
    sample->click();
    library::SheetLayout layout;
    layout.heading = false;
    // Labelled in the dialogs' font, as the window's other text is.
    layout.text = &platform::ui::DialogSheetText();
    layout.sampleText = true;
    EXPECT_EQ(window.Sheet(), library::RenderPagesSheet(window.Pages(), layout));
    // Shows that the sample text really changes the picture; the comparison before it would also
    // pass if the setting had no effect.
    EXPECT_NE(window.Sheet(), plain);
    sample->click();
    EXPECT_EQ(window.Sheet(), plain);
}

// A sheet wider than the screen stays whole in its scroll area: scrolled to the end, its last
// page is in view.
TEST(SkinPagesWindowTest, ASheetWiderThanTheScreenCanBeScrolledToItsEnd) {
    gui_testing::EnsureApplication();
    testing_support::TempDir dir;
    const std::string archive = dir.str();
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Enough pages to pass the screen's width: 1920/240 + 2 = 10 pages, which is 2400 pixels. The
    // limit of 30 keeps the test short on very wide screens.
    const int count = std::min(30, screen / 240 + 2);
    for (int i = 0; i < count; ++i) {
        // "wide00.bmp" takes 10 characters and the closing zero, and the limit of 30 pages keeps
        // the number to two digits.
        char name[16];
        std::snprintf(name, sizeof name, "wide%02d.bmp", i);
        ASSERT_EQ(imaging::WritePageBitmap(
                      archive + name, platform::Surface(240, 294, platform::Rgb(20, 30, 40)), 16),
                  imaging::PageWriteError::None);
    }
    library::ui::SkinPagesWindow window(archive, "wide", nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The condition the test depends on. On a screen too wide for 30 pages it stops here instead
    // of passing without having scrolled.
    ASSERT_GT(window.Sheet().Width(), screen);
    window.show();
    auto* area = window.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The widget inside the scroll area keeps the sheet's full size; if it were shrunk to fit,
    // there would be nothing to scroll to.
    EXPECT_EQ(area->widget()->size(), QSize(window.Sheet().Width(), window.Sheet().Height()));
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    // The scroll position plus the visible width is the right edge of what can be seen, and it has
    // to reach the end of the sheet.
    EXPECT_GE(area->horizontalScrollBar()->value() + area->viewport()->width(),
              window.Sheet().Width());
}

}  // namespace
