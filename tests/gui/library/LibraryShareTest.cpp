// The library window's additions: the check before a transfer and skin zips dropped onto the
// archive list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "GuiTestSupport.h"
#include "device/FolderDeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/app/CSkinToolApp.h"
#include "gui/library/CLibraryDlg.h"
#include "imaging/PageBitmapWriter.h"
#include "library/CheckSkin.h"
#include "library/FetchDeviceSkin.h"
#include "library/ImportSkinZip.h"
#include "library/RemoveSkin.h"
#include "library/SkinZip.h"
#include "platform/Utf8Path.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedDeviceLink.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "support/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
namespace ids = dialogs::ids::library;
using library::ui::CLibraryDlg;
using testing_support::EntryNames;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// Gives the bytes of a 24-bit bitmap file holding a 240 by 294 page in one colour. The same bytes
// serve as a file in a folder and as an entry in a zip, and the test of copying to the archive
// looks for the colour 0x3060C0 in the preview.
std::vector<std::uint8_t> Page() {
    return imaging::EncodePageBitmap(platform::Surface(240, 294, 0x3060C0), 24);
}

// Opens the library window on a temporary archive that holds the skin "sky" and on a folder
// playing the handheld. Whatever the window would ask a person is answered by members: m_prompter
// for message boxes, m_chosenZip for the file chooser and m_names for the new name. The last two
// callbacks also note each request in m_asked, so a test can check what was asked and in which
// order.
class LibraryShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_testing::EnsureApplication();
        const auto page = Page();
        // The string is built from both ends of the vector, so zero bytes inside the bitmap do not
        // cut it short.
        WriteTextFile(Archive() / "sky00.bmp", std::string(page.begin(), page.end()));
        WriteTextFile(Archive() / "sky00.txt", "000,000,000 page text");
        // The folder exists from the start, so a test can expect it to be empty instead of absent.
        fs::create_directories(Nand());
    }
    fs::path Archive() const { return m_appDir.path() / "archive"; }
    fs::path Nand() const { return m_device.path() / "nand disk" / "my documents" / "skins"; }

    // ownLink: the window makes its link itself, over appDir/device/, as the program does.
    std::unique_ptr<CLibraryDlg> OpenWindow(bool ownLink = false) {
        CLibraryDlg::Services services;
        services.prompter = &m_prompter;
        // ownLink comes first: it passes null even if m_otherLink is set. Otherwise m_otherLink is
        // used when there is one, and m_link when there is not.
        services.link = ownLink ? nullptr : m_otherLink != nullptr ? m_otherLink : &m_link;
        services.appDir = m_appDir.str();
        // This is read while the window is being opened, so a test must set m_importAtStart before
        // it calls OpenWindow.
        services.importAtStart = m_importAtStart;
        // The callback captures the fixture and not a value, so a test may change m_chosenZip
        // while the window is open. An empty m_chosenZip stands for a chooser that was cancelled.
        services.chooseZip = [this](bool save, const std::string& suggested) {
            m_asked.push_back((save ? "save " : "open ") + suggested);
            return m_chosenZip;
        };
        // Each call uses up the first name in m_names. When none is left it returns no name, so a
        // window that keeps asking gets a cancel instead of the same refused name forever.
        services.askNewName = [this](const std::string& skin) {
            m_asked.push_back("name for " + skin);
            std::optional<std::string> typed;
            if (!m_names.empty()) {
                typed = m_names.front();
                m_names.erase(m_names.begin());
            }
            return typed;
        };
        auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
        // The timer is set before DoModal because DoModal runs its own event loop and would not
        // return by itself. It fires inside that loop and ends it, after the window has gone
        // through its normal opening.
        QTimer::singleShot(0, window.get(), [w = window.get()] { w->EndDialog(0); });
        window->DoModal();
        // The window is shown again after the modal loop, since Qt reports a child as visible only
        // while its parents are shown. The tests' checks of the status panel depend on it.
        window->show();
        return window;
    }
    static void Drop(CLibraryDlg& window, const fs::path& file) {
        // A list widget is a scroll area, and its drag and drop events arrive at the viewport, not
        // at the list itself.
        QWidget* viewport = window.ControlAs<QListWidget>(ids::kAvailableList)->viewport();
        // The data may live on the stack because both events are sent, not posted: sendEvent
        // returns only after they have been handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        // As a drag does: it enters first, then drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    static QStringList Entries(const CLibraryDlg& window) {
        QStringList entries;
        auto* list = window.ControlAs<QListWidget>(ids::kAvailableList);
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }

    // m_device must be declared before m_link, whose initializer asks it for its path. m_outside
    // holds the zips, so that they lie in neither the archive nor the handheld.
    testing_support::TempDir m_appDir, m_device, m_outside;
    device::FolderDeviceLink m_link{m_device.path()};
    device::DeviceLink* m_otherLink = nullptr;  // the window's link instead of m_link
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
    std::string m_importAtStart;
    std::optional<std::string> m_chosenZip;  // what the file chooser answers
    Strings m_asked;
    // Names are used from the front, one for each request; an entry without a value is a cancelled
    // request.
    std::vector<std::optional<std::string>> m_names;  // what "Import as…" is answered
};

TEST_F(LibraryShareTest, ATransferTheCheckFaultsAsksFirstAndNoStopsIt) {
    // A page text without its bitmap is the one fault in this skin, so the question must list
    // exactly this one line.
    WriteTextFile(Archive() / "sky01.txt", "000,000,000");
    auto window = OpenWindow();
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(0);
    m_prompter.Answer(platform::MessageResult::No);
    window->ControlAs<QPushButton>(ids::kTransfer)->click();
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    EXPECT_EQ(m_prompter.Messages()[0],
              library::SkinCheckQuestion({"sky01.txt: page 01 has no bitmap (sky01.bmp)"}));
    // After No not even the faultless page 00 may have been copied.
    EXPECT_TRUE(EntryNames(Nand()).empty());

    m_prompter.Answer(platform::MessageResult::Yes);
    window->ControlAs<QPushButton>(ids::kTransfer)->click();
    // Yes transfers the skin as it stands, so sky01.txt goes along although its bitmap is missing.
    EXPECT_EQ(EntryNames(Nand()), (Strings{"sky00.bmp", "sky00.txt", "sky01.txt"}));
}

TEST_F(LibraryShareTest, AZipDroppedOntoTheArchiveListIsImportedAndSelected) {
    const fs::path zip = m_outside.path() / "star.skin.zip";
    testing_support::WriteZip(
        zip, {{"star00.bmp", Page(), {}},
              {"star00.txt", {'2', '5', '5', ',', '0', '0', '0', ',', '0', '0', '0'}, {}}});
    auto window = OpenWindow();
    Drop(*window, zip);
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("sky"), QStringLiteral("star")}));
    // The list is in order of name, so "star" comes after "sky" and has row 1.
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kAvailableList)->currentRow(), 1);
    EXPECT_TRUE(fs::exists(Archive() / "star00.txt"));
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(LibraryShareTest, AZipTheProgramWasOpenedWithIsImportedOnceTheWindowIsUp) {
    const fs::path zip = m_outside.path() / "star.skin.zip";
    testing_support::WriteZip(zip, {{"star00.bmp", Page(), {}}});
    // Set before OpenWindow, which hands the path to the window.
    m_importAtStart = zip.string();
    auto window = OpenWindow();
    // The import may still be waiting in the event queue when OpenWindow returns, so the queue is
    // run before the list is checked.
    QApplication::processEvents();
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("sky"), QStringLiteral("star")}));
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(LibraryShareTest, AFileTheProgramIsOpenedWithIsImportedWhenADropOfItWouldBe) {
    using app::ui::CSkinToolApp;
    // Every case holds the same valid zip, so only the file's name can decide. The skin is called
    // "star" even for the zip with the longer name, because the entry star00.bmp inside names it.
    const struct {
        std::string name;
        bool imported;
    } cases[] = {{"star.skin.zip", true},
                 {"STAR.ZIP", true},
                 {"Caf\u00e9 star.zip", true},
                 {"star.bmp", false},
                 {"star.zip.part", false}};
    // Takes the imported skin out of the archive again, so that the next window starts with "sky"
    // alone and meets no question about an existing skin.
    const auto removeStar = [this] {
        for (const std::string& name : EntryNames(Archive()))
            if (name.rfind("star", 0) == 0)
                fs::remove(Archive() / name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is UTF-8 and one case has an accented letter, so it is converted explicitly
        // instead of being read in the system's narrow encoding.
        const fs::path zip = m_outside.path() / platform::PathFromUtf8(c.name);
        testing_support::WriteZip(zip, {{"star00.bmp", Page(), {}}});
        const QStringList withStar{QStringLiteral("sky"), QStringLiteral("star")};
        {
            // The block closes this window before the files are removed and before the second way
            // of importing opens its own.
            auto window = OpenWindow();
            Drop(*window, zip);
            // Compares two truth values: the list shows "star" exactly when the case says that the
            // file is imported.
            EXPECT_EQ(Entries(*window) == withStar, c.imported) << "dropped";
        }
        removeStar();
        // The first argument is the program's own name, as on a command line, and the second is
        // the file.
        const auto opened = CSkinToolApp::ZipToImport(
            {QStringLiteral("paltrune"), QString::fromStdString(platform::Utf8FromPath(zip))});
        // Both ways must agree: a name refused when dropped must give no path here either.
        ASSERT_EQ(opened.has_value(), c.imported);
        if (!opened)
            continue;
        m_importAtStart = *opened;
        auto window = OpenWindow();
        QApplication::processEvents();
        EXPECT_EQ(Entries(*window), withStar) << "opened with";
        // Left set, this would make the next case's first window import this zip by itself, before
        // the drop that is to be tested.
        m_importAtStart.clear();
        removeStar();
    }
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST(SkinToolAppTest, OnlyASingleZipArgumentIsImportedAndARelativeOneFromTheCurrentFolder) {
    using app::ui::CSkinToolApp;
    const QString program = QStringLiteral("paltrune");
    // The program's name alone, two zips, or one argument that is no zip each give nothing to
    // import.
    EXPECT_FALSE(CSkinToolApp::ZipToImport({program}));
    EXPECT_FALSE(CSkinToolApp::ZipToImport(
        {program, QStringLiteral("/tmp/a.skin.zip"), QStringLiteral("/tmp/b.skin.zip")}));
    EXPECT_FALSE(CSkinToolApp::ZipToImport({program, QStringLiteral("--help")}));

    testing_support::TempDir shell;
    // The current folder belongs to the whole process. It is put back right after the call and
    // before the next ASSERT, which could leave the test early.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(shell.str())));
    const auto opened = CSkinToolApp::ZipToImport({program, QStringLiteral("lake.skin.zip")});
    QDir::setCurrent(before);
    ASSERT_TRUE(opened);
    // Only the folder goes through canonical: it may be reached through a symbolic link, and the
    // file itself was never created, while canonical needs a path that exists.
    EXPECT_EQ(fs::path(*opened), fs::canonical(shell.path()) / "lake.skin.zip");
}

TEST_F(LibraryShareTest, AHostileZipDroppedIsRefusedByNameWithNothingWritten) {
    const fs::path zip = m_outside.path() / "evil.zip";
    // The good page stands before the bad entry, so a reader that wrote entries as it went would
    // leave star00.bmp behind. The check of the archive's files below would show it.
    testing_support::WriteZip(zip, {{"star00.bmp", Page(), {}}, {"../x", {'x'}, {}}});
    auto window = OpenWindow();
    Drop(*window, zip);
    ASSERT_EQ(m_prompter.Texts(),
              Strings{"The skin cannot be imported.\n\n../x: leads out of the folder (..)"});
    EXPECT_EQ(EntryNames(Archive()), (Strings{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(Entries(*window), QStringList{QStringLiteral("sky")});
}

TEST_F(LibraryShareTest, TheArchiveListsMenuOffersExportForTheSelectedSkinAndImport) {
    auto window = OpenWindow();
    auto* list = window->ControlAs<QListWidget>(ids::kAvailableList);
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        // Row -1 means no current entry. The selection is cleared as well, since Qt keeps the
        // current entry and the selected ones apart.
        list->setCurrentRow(selected ? 0 : -1);
        if (!selected)
            list->clearSelection();
        QStringList entries;
        // The menu runs its own event loop inside the signal below, so the timer that reads and
        // closes it must be set first. It may capture entries by reference because that signal
        // returns only when the menu is closed.
        QTimer::singleShot(0, window.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (selected)
                gui_testing::SaveScreenshot(*menu, QStringLiteral("library-archive-menu"));
            // Each entry is noted as its text, with " (off)" added when it is disabled, so one
            // list comparison covers order, captions and state.
            for (QAction* action : menu->actions())
                entries << action->text() +
                               (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            menu->close();
        });
        // On the selected entry, or below the entries, where a click selects nothing.
        emit list->customContextMenuRequested(selected ? QPoint(5, 5)
                                                       : QPoint(5, list->viewport()->height() - 5));
        const QString off = selected ? QString() : QStringLiteral(" (off)");
        // The empty string is the separator. "Delete" and "Import…" carry no mark in either pass:
        // they stay enabled even when no skin is selected.
        EXPECT_EQ(
            entries,
            (QStringList{QStringLiteral("Pages…") + off, QStringLiteral("Rename…") + off,
                         QStringLiteral("Transfer") + off, QStringLiteral("Delete"), QString(),
                         QStringLiteral("Export…") + off, QStringLiteral("Import…")}));
    }
}

TEST_F(LibraryShareTest, ExportFromTheMenuWritesAZipThatImportsBack) {
    auto window = OpenWindow();
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(0);
    const fs::path zip = m_outside.path() / "chosen.zip";
    // The chooser's answer is read when the export asks for it, so it can be set after the window
    // is open.
    m_chosenZip = zip.string();
    // Set before the menu is requested, because the request does not return until this has closed
    // the menu.
    QTimer::singleShot(0, window.get(), [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Export…"))
                action->trigger();
        menu->close();
    });
    auto* list = window->ControlAs<QListWidget>(ids::kAvailableList);
    emit list->customContextMenuRequested(QPoint(5, 5));
    // The suggested name is the skin's name with ".skin.zip" added; the test answers with another
    // name, and that one must be used.
    EXPECT_EQ(m_asked, Strings{"save sky.skin.zip"});
    const library::SkinZipRead read = library::ReadSkinZip(zip.string());
    EXPECT_FALSE(read.refusal) << read.refusal->reason;
    // Both files of the skin, sky00.bmp and sky00.txt, must come back from the zip.
    EXPECT_EQ(read.content.files.size(), 2u);
    EXPECT_TRUE(m_prompter.Messages().empty());
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text().toStdString(),
              "Exported the skin \"sky\" to " + zip.string() + ".");
    EXPECT_TRUE(window->Control(ids::kStatusPanel)->isVisible());
}

TEST_F(LibraryShareTest, AZipOfANameInTheArchiveIsReplacedImportedAsAnotherOrCancelled) {
    const fs::path zip = m_outside.path() / "sky.skin.zip";
    const std::vector<std::uint8_t> text = {'2', '5', '5', ',', '0', '0', '0', ',', '0', '0', '0'};
    // The zip's text differs from the archive's "000,000,000 page text", so the contents of
    // sky00.txt tell whether it was replaced.
    testing_support::WriteZip(zip, {{"sky00.bmp", Page(), {}}, {"sky00.txt", text, {}}});
    auto window = OpenWindow();
    const platform::Message question = library::ExistingSkinImportQuestion("sky");
    EXPECT_EQ(question.buttons, platform::MessageButtons::ReplaceRenameCancel);
    EXPECT_TRUE(question.defaultNo) << "Enter cancels";

    // No is the cancel answer: one question, and the archive's text stays as it was.
    m_prompter.Answer(platform::MessageResult::No);
    Drop(*window, zip);
    EXPECT_EQ(m_prompter.Messages(), std::vector<platform::Message>{question});
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky00.txt"), "000,000,000 page text");

    // Import as…: a name the rules refuse is told and asked again; a free one is imported.
    m_prompter.Clear();
    m_prompter.Answer(platform::MessageResult::Rename);
    // "sky/2" is refused, so the name is asked for twice. That makes two messages, the question
    // about "sky" and the refusal, whose caption is checked.
    m_names = {"sky/2", "sky copy"};
    Drop(*window, zip);
    EXPECT_EQ(m_asked, (Strings{"name for sky", "name for sky"}));
    ASSERT_EQ(m_prompter.Messages().size(), 2u);
    EXPECT_EQ(m_prompter.Messages()[1].caption, "Import Skin");
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("sky"), QStringLiteral("sky copy")}));
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kAvailableList)->currentRow(), 1);
    // The zip's files are written under the new name, so sky00.txt becomes "sky copy00.txt" while
    // the archive's own sky00.txt keeps its old text.
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky copy00.txt"), "255,000,000");
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky00.txt"), "000,000,000 page text");

    // Another taken name asks again; Replace then replaces.
    m_prompter.Clear();
    m_asked.clear();
    // Two questions come up in turn: Rename answers the one about "sky", and Yes the one about
    // "sky copy", the name just typed.
    m_prompter.Answer(platform::MessageResult::Rename);
    m_prompter.Answer(platform::MessageResult::Yes);
    m_names = {"sky copy"};
    Drop(*window, zip);
    EXPECT_EQ(m_prompter.Messages(),
              (std::vector<platform::Message>{question,
                                              library::ExistingSkinImportQuestion("sky copy")}));
    EXPECT_EQ(m_asked, Strings{"name for sky"});
    // Still four files: replacing "sky copy" adds none and leaves "sky" in place.
    EXPECT_EQ(EntryNames(Archive()),
              (Strings{"sky copy00.bmp", "sky copy00.txt", "sky00.bmp", "sky00.txt"}));
}

// The folder of the zip exported or imported last is where the next chooser starts, also in a
// later run of the program.
TEST_F(LibraryShareTest, TheNextChooserStartsInTheFolderOfTheLastZip) {
    // Opens the archive list's menu and triggers the entry with this text. It returns only after
    // the menu is closed, so what the entry asked is already in m_asked.
    const auto choose = [](CLibraryDlg& window, const QString& text) {
        QTimer::singleShot(0, &window, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    action->trigger();
            menu->close();
        });
        emit window.ControlAs<QListWidget>(ids::kAvailableList)
            ->customContextMenuRequested(QPoint(5, 5));
    };
    // The first export really writes a zip, and this path gives the folder that must be
    // remembered.
    m_chosenZip = (m_outside.path() / "chosen.zip").string();
    {
        // The window is destroyed at the end of this block, so the folder must be kept somewhere
        // that outlives it.
        auto window = OpenWindow();
        window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(0);
        choose(*window, QStringLiteral("Export…"));
    }
    // From here on the chooser is cancelled. The two later requests show only what is suggested
    // and write or import nothing.
    m_chosenZip.reset();
    auto window = OpenWindow();
    window->ControlAs<QListWidget>(ids::kAvailableList)->setCurrentRow(0);
    choose(*window, QStringLiteral("Export…"));
    choose(*window, QStringLiteral("Import…"));
    // Qt gives the folder with forward slashes on every platform, which is the form the expected
    // suggestions use.
    const std::string folder =
        QFileInfo(QString::fromStdString((m_outside.path() / "chosen.zip").string()))
            .absolutePath()
            .toStdString();
    // The first request has a bare name because no folder is known yet. The second has the folder
    // in front of the name, and the import gets the folder alone, ending in a slash.
    EXPECT_EQ(m_asked, (Strings{"save sky.skin.zip", "save " + folder + "/sky.skin.zip",
                                "open " + folder + "/"}));
}

// The card is looked for only where the program looks, not where a test machine may have one.
class CardEnvironment {
  public:
    // Must be made before OpenWindow(true), and before a test sets its own PALTRUNE_STORAGE_CARD,
    // which this would clear. Nothing is restored when the object goes.
    CardEnvironment() {
        qunsetenv("PALTRUNE_DEVICE");
        qunsetenv("PALTRUNE_STORAGE_CARD");
    }
};

TEST_F(LibraryShareTest, CfWithoutACardSaysSoInTheList) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so on Windows the rest is compiled but not run.
    GTEST_SKIP() << "on Windows the program's own link is the cable (LibraryCableTest)";
#endif
    const CardEnvironment environment;
    fs::create_directories(m_appDir.path() / "device" / "nand disk" / "my documents" / "skins");
    auto window = OpenWindow(true);
    window->ControlAs<QAbstractButton>(ids::kCard)->click();
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible()) << "nothing runs";
    auto* list = window->ControlAs<QListWidget>(ids::kDeviceList);
    // The notice is itself an entry of the list: one row, though no skin was found.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("No CF card found"));
    EXPECT_EQ(list->toolTip(),
              QStringLiteral("No CF card found. Put the card in a card reader, then click \"CF\" "
                             "again."));
    gui_testing::SaveScreenshot(*window, QStringLiteral("library-no-card"));
    EXPECT_TRUE(m_prompter.Messages().empty());
    // Remove asks before it looks for a card: No needs none, Yes finds none and removes nothing.
    list->setCurrentRow(0);
    m_prompter.Answer(platform::MessageResult::No);
    window->ControlAs<QAbstractButton>(ids::kRemove)->click();
    m_prompter.Answer(platform::MessageResult::Yes);
    // The row is selected again so that the second try starts the same way as the first.
    list->setCurrentRow(0);
    window->ControlAs<QAbstractButton>(ids::kRemove)->click();
    // Exactly two messages, both the question: Yes without a card brings no further error box.
    EXPECT_EQ(m_prompter.Texts(),
              (Strings{library::kRemoveQuestionText, library::kRemoveQuestionText}));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("No CF card found"));
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    // "Nand" lists the Nand disk and hides the panel again.
    window->ControlAs<QAbstractButton>(ids::kNand)->click();
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
}

TEST_F(LibraryShareTest, CfListsTheStandInsCardWhenNoRealOneIsMounted) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the program's own link is the cable (LibraryCableTest)";
#endif
    const CardEnvironment environment;
    fs::create_directories(m_appDir.path() / "device" / "nand disk" / "my documents" / "skins");
    // The file needs no page in it, because the listing takes the skin's name "cf" from the file
    // name cf00.bmp.
    WriteTextFile(m_appDir.path() / "device" / "storage card" / "my documents" / "skins" /
                  "cf00.bmp");
    auto window = OpenWindow(true);
    window->ControlAs<QAbstractButton>(ids::kCard)->click();
    EXPECT_FALSE(window->Control(ids::kStatusPanel)->isVisible());
    ASSERT_EQ(window->ControlAs<QListWidget>(ids::kDeviceList)->count(), 1);
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kDeviceList)->item(0)->text(),
              QStringLiteral("cf"));
    // The same text is expected twice: as the list's tool tip and as the second line of the status
    // text.
    const QString where =
        QStringLiteral("CF: the stand-in folder ") +
        QString::fromStdString(
            (m_appDir.path() / "device" / "storage card" / "my documents" / "skins").string()) +
        QStringLiteral(" (no CF card is mounted)");
    EXPECT_EQ(window->Control(ids::kDeviceList)->toolTip(), where);
    // The panel is hidden again by now but keeps its last text, so what it showed during the
    // listing can still be read.
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Updating skin files list...\n") + where)
        << "the text while listing";
    gui_testing::SaveScreenshot(*window, QStringLiteral("library-stand-in-card"));
}

TEST_F(LibraryShareTest, TheHandheldListSaysWhichFolderCfAndNandStandFor) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the program's own link is the cable (LibraryCableTest)";
#endif
    const CardEnvironment environment;
    const fs::path device = m_appDir.path() / "device";
    fs::create_directories(device / "nand disk" / "my documents" / "skins");
    // Declared before the window, so the card's folder is still there for as long as the window
    // is.
    const testing_support::TempDir card;
    // The card has "My Documents" but no skins folder in it. The tool tip must still name the full
    // path, with the folder that exists spelled as it is on the card.
    fs::create_directories(card.path() / "My Documents");
    // Set after CardEnvironment has cleared the variable, and before the window is opened.
    qputenv("PALTRUNE_STORAGE_CARD", QByteArray::fromStdString(card.path().string()));
    auto window = OpenWindow(true);
    auto* list = window->ControlAs<QListWidget>(ids::kDeviceList);
    const QString nand =
        QStringLiteral("Nand: ") +
        QString::fromStdString((device / "nand disk" / "my documents" / "skins").string());
    // Nand is the disk in use when the window opens, and its folder is named without any click.
    EXPECT_EQ(list->toolTip(), nand) << "before the first listing";
    window->ControlAs<QAbstractButton>(ids::kCard)->click();
    const QString cf = QStringLiteral("CF: ") +
                       QString::fromStdString((card.path() / "My Documents" / "skins").string());
    EXPECT_EQ(list->toolTip(), cf);
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Updating skin files list...\n") + cf);
    window->ControlAs<QAbstractButton>(ids::kNand)->click();
    EXPECT_EQ(list->toolTip(), nand);
}

// Copies of what a menu entry showed, which a test can still check after the menu has closed.
struct MenuEntry {
    QString text;
    bool enabled = false;
    QString toolTip;
};

// Opens a list's context menu at the row, notes its entries and chooses the one captioned chosen.
std::vector<MenuEntry> UseMenu(CLibraryDlg& window, int listId, int row, const QString& chosen) {
    auto& list = *window.ControlAs<QListWidget>(listId);
    std::vector<MenuEntry> seen;
    // seen and chosen are captured by reference. That holds because the signal below returns only
    // after the menu has closed, while both still exist.
    QTimer::singleShot(0, &window, [&seen, &chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* pick = nullptr;
        for (QAction* action : menu->actions()) {
            seen.push_back({action->text(), action->isEnabled(), action->toolTip()});
            if (action->text() == chosen)
                pick = action;
        }
        // All entries are noted first, then the menu is closed, and only then is the entry
        // triggered, so a question it brings up does not meet an open popup. If no entry has the
        // wanted text, the menu is just closed.
        menu->close();
        if (pick != nullptr)
            pick->trigger();
    });
    // The menu is asked for at the middle of the row, so that it is opened on that entry. The row
    // must exist in the list.
    emit list.customContextMenuRequested(list.visualItemRect(list.item(row)).center());
    return seen;
}

TEST_F(LibraryShareTest, CopyToArchiveBringsAHandheldSkinBackSelectedWithADescription) {
    const auto page = Page();
    // "bad" sorts before "moon", which makes it row 0 and "moon" row 1. It begins with "BM" as a
    // bitmap does, but the rest is no bitmap.
    WriteTextFile(Nand() / "bad00.bmp", "BM not a page");
    WriteTextFile(Nand() / "moon00.bmp", std::string(page.begin(), page.end()));
    WriteTextFile(Nand() / "moon00.txt", "255,255,255 menu");
    auto window = OpenWindow();
    // The handheld's list is filled by this click; the rows used below do not exist before it.
    window->ControlAs<QAbstractButton>(ids::kUpdateDevice)->click();
    ASSERT_EQ(m_workspace.m_pDeviceList->GetText(1), "moon");
    const QString copy = QStringLiteral("Copy to Archive");

    // A skin no page may be is refused by name, and nothing is written.
    const std::vector<MenuEntry> menu = UseMenu(*window, ids::kDeviceList, 0, copy);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, QStringLiteral("Remove"));
    EXPECT_EQ(menu[1].text, copy);
    EXPECT_TRUE(menu[1].enabled);
    ASSERT_EQ(m_prompter.Texts().size(), 1u);
    // rfind from position 0 tests whether the message starts with this text. What follows it is
    // left open and is shown if the check fails.
    EXPECT_EQ(m_prompter.Texts()[0].rfind("The skin cannot be copied to the archive.\n\nbad00.bmp: "
                                          "is not a bitmap we can read",
                                          0),
              0u)
        << m_prompter.Texts()[0];
    EXPECT_EQ(EntryNames(Archive()), (Strings{"sky00.bmp", "sky00.txt"}));

    UseMenu(*window, ids::kDeviceList, 1, copy);
    // Two files were on the handheld and four arrive: the copy adds moon99.bmp and moon99.txt,
    // which hold the description.
    EXPECT_EQ(EntryNames(Archive()), (Strings{"moon00.bmp", "moon00.txt", "moon99.bmp",
                                              "moon99.txt", "sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("moon"), QStringLiteral("sky")}));
    // "moon" sorts before "sky", so the new skin is row 0 and the one that was there moves to row
    // 1.
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kAvailableList)->currentRow(), 0);
    EXPECT_EQ(m_workspace.m_hPreviewDC.Width(), 240) << "the preview shown";
    // This is the colour that Page() fills its bitmap with, so the preview comes from the copied
    // page.
    EXPECT_EQ(m_workspace.m_hPreviewDC.GetPixel(10, 10), 0x3060C0u);
    // Only the beginning is compared, because the text after "on " is not the same for every run.
    EXPECT_TRUE(window->ControlAs<QLabel>(ids::kDescription)
                    ->text()
                    .startsWith(QStringLiteral("Copied from the BE300 on ")));
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Copied the skin \"moon\" from the BE300 to the archive."));

    // Again: the import's question; "Import as…" asks for a name.
    m_prompter.Clear();
    m_prompter.Answer(platform::MessageResult::Rename);
    // "moon" is in the archive since the first copy, so the question comes up, and this free name
    // answers the request that follows.
    m_names = {"moon 2"};
    UseMenu(*window, ids::kDeviceList, 1, copy);
    EXPECT_EQ(m_prompter.Messages(),
              std::vector<platform::Message>{library::ExistingSkinImportQuestion("moon")});
    EXPECT_EQ(m_asked, Strings{"name for moon"});
    // The page number is added straight to the name: "moon 2" and "00.bmp" give "moon 200.bmp".
    EXPECT_TRUE(fs::exists(Archive() / "moon 200.bmp"));
    EXPECT_EQ(window->ControlAs<QListWidget>(ids::kAvailableList)->currentItem()->text(),
              QStringLiteral("moon 2"));
    EXPECT_EQ(window->ControlAs<QLabel>(ids::kStatusPanel)->text(),
              QStringLiteral("Copied the skin \"moon\" from the BE300 to the archive as \"moon "
                             "2\"."));
}

TEST_F(LibraryShareTest, OverTheCableCopyToArchiveIsGreyedOutAndSaysWhy) {
    // Declared before the window, which holds a pointer to it through m_otherLink, so it is
    // destroyed after the window.
    testing_support::ScriptedDeviceLink cable;
    cable.AddFile(testing_support::kNand + "moon00.bmp", "a page");
    m_otherLink = &cable;
    auto window = OpenWindow();
    window->ControlAs<QAbstractButton>(ids::kUpdateDevice)->click();
    ASSERT_EQ(m_workspace.m_pDeviceList->GetText(0), "moon");
    // The wanted entry is greyed out here. UseMenu notes its state and tool tip, and the archive
    // must be unchanged afterwards.
    const std::vector<MenuEntry> menu =
        UseMenu(*window, ids::kDeviceList, 0, QStringLiteral("Copy to Archive"));
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_TRUE(menu[0].enabled) << "Remove";
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_EQ(menu[1].toolTip.toStdString(), library::kCableCannotReadText);
    EXPECT_EQ(EntryNames(Archive()), (Strings{"sky00.bmp", "sky00.txt"}));
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(LibraryShareTest, CopyToArchiveWithCfReadsTheCardInTheReader) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the program's own link is the cable (LibraryCableTest)";
#endif
    const CardEnvironment environment;
    fs::create_directories(m_appDir.path() / "device" / "nand disk" / "my documents" / "skins");
    const testing_support::TempDir card;
    const auto page = Page();
    // The folder is spelled "Skins" here and "skins" in the other tests; the skin must be found on
    // the card all the same.
    WriteTextFile(card.path() / "My Documents" / "Skins" / "cf00.bmp",
                  std::string(page.begin(), page.end()));
    qputenv("PALTRUNE_STORAGE_CARD", QByteArray::fromStdString(card.path().string()));
    auto window = OpenWindow(true);
    window->ControlAs<QAbstractButton>(ids::kCard)->click();
    ASSERT_EQ(m_workspace.m_pDeviceList->GetText(0), "cf");
    UseMenu(*window, ids::kDeviceList, 0, QStringLiteral("Copy to Archive"));
    // Cleared before the checks, so that the card's path does not stay in the environment if one
    // of them ends the test.
    qunsetenv("PALTRUNE_STORAGE_CARD");
    EXPECT_TRUE(m_prompter.Messages().empty());
    // The card has no cf00.txt, so only the bitmap is copied, and the description pair cf99 is
    // added to it.
    EXPECT_EQ(EntryNames(Archive()),
              (Strings{"cf00.bmp", "cf99.bmp", "cf99.txt", "sky00.bmp", "sky00.txt"}));
    // It is a copy, not a move: the card keeps its file.
    EXPECT_TRUE(fs::exists(card.path() / "My Documents" / "Skins" / "cf00.bmp"));
}

}  // namespace
