/*
 * Checks which folder receives the user's files and which one is only read from.
 * ChooseProgramFolders decides from the program's folder, a flag that tells whether it can be
 * written, and the data folders passed in as arguments, so no test has to change the environment.
 * Its result then drives the rest: SeedUserFolder fills appDir from sharedDir, the template
 * functions look in both with appDir first, and ArchiveLocationNotice words where the archive is.
 * An empty sharedDir means there is no second folder to read from.
 */
#include "skin/ProgramFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ListModel.h"
#include "platform/Utf8Path.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "wizard/TemplateList.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntryNames;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// An installed tree: bin/ with no templates beside it, share/paltrune/ with templates and the
// sample skin.
struct InstalledTree {
    // The tree has no templates folder in bin/, which is what sets it apart from a portable
    // folder. Two templates and a sample skin of two files are enough to tell listing, hiding and
    // seeding apart.
    InstalledTree() {
        fs::create_directories(root.path() / "bin");
        WriteTextFile(Shared() / "templates" / "Classic" / "mask00.bmp");
        WriteTextFile(Shared() / "templates" / "Horizon" / "mask00.bmp");
        WriteTextFile(Shared() / "archive" / "Lake00.bmp", "sample");
        WriteTextFile(Shared() / "archive" / "Lake00.txt", "000,000,000");
    }
    fs::path Shared() const { return root.path() / "share" / "paltrune"; }
    // The program's folder is passed with its closing slash, and the shared folder is found from
    // it as the sibling share/paltrune of bin.
    std::string Bin() const { return (root.path() / "bin").string() + "/"; }
    // The user's home is a separate folder, so a test can tell what was written for the user from
    // what was written into the installation.
    testing_support::TempDir root, home;
};

TEST(ProgramFoldersTest, APortableFolderKeepsEverythingBesideTheProgram) {
    testing_support::TempDir app;
    // An empty templates folder beside the program is enough to make it portable. Being writable,
    // it wins over both data folders passed below.
    fs::create_directories(app.path() / "templates");
    const skin::ProgramFolders folders =
        skin::ChooseProgramFolders(app.str(), true, "/xdg", "/home/u");
    EXPECT_EQ(folders.appDir, app.str());
    EXPECT_EQ(folders.sharedDir, "");
}

TEST(ProgramFoldersTest, AnInstalledProgramUsesTheUsersDataFolder) {
    const InstalledTree tree;
    const std::string shared = tree.Shared().string() + "/";
    struct Case {
        const char* label;
        std::string xdg;
        std::string appDir;
    };
    // XDG_DATA_HOME counts only as an absolute path. "data" is therefore treated like an unset
    // value, and the folder falls back to .local/share under the home; otherwise it would depend
    // on the directory the program was started from.
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME", "/data/me", "/data/me/paltrune/"},
        {"unset", "", tree.home.str() + ".local/share/paltrune/"},
        {"relative is ignored", "data", tree.home.str() + ".local/share/paltrune/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto folders = skin::ChooseProgramFolders(tree.Bin(), true, c.xdg, tree.home.str());
        EXPECT_EQ(folders.appDir, c.appDir);
        // Comparing as paths ignores doubled separators, which a comparison of the strings would
        // not.
        EXPECT_EQ(fs::path(folders.sharedDir), fs::path(shared));
    }
}

// A portable folder this user cannot write to: its templates are read and its skins seed the
// user's archive; the user is told where the archive went.
TEST(ProgramFoldersTest, AReadOnlyPortableFolderSeedsTheUsersArchiveAndKeepsItsTemplates) {
    testing_support::TempDir app, home;
    WriteTextFile(app.path() / "templates" / "Classic" / "mask00.bmp");
    WriteTextFile(app.path() / "archive" / "Lake00.bmp", "beside the program");
    WriteTextFile(app.path() / "archive" / "Lake99.txt", "Lake*");
    // The false says that the program's folder cannot be written. That turns the same folder from
    // appDir into sharedDir and moves appDir under the home.
    const auto folders = skin::ChooseProgramFolders(app.str(), false, "", home.str());
    EXPECT_EQ(folders.appDir, home.str() + ".local/share/paltrune/");
    EXPECT_EQ(folders.sharedDir, app.str());
    EXPECT_TRUE(folders.readOnlyPortable);
    EXPECT_EQ(skin::ArchiveLocationNotice(folders), "The skin archive is in " + folders.appDir +
                                                        "archive/: the program's folder " +
                                                        app.str() + " cannot be written.");
    skin::SeedUserFolder(folders);
    EXPECT_EQ(EntryNames(fs::path(folders.appDir) / "archive"),
              (Strings{"Lake00.bmp", "Lake99.txt"}));
    // Seeding also makes the device and templates folders, although the portable folder has no
    // device folder to copy.
    EXPECT_EQ(EntryNames(folders.appDir), (Strings{"archive", "device", "templates"}));
    platform::SortedStringList list;
    wizard::ListTemplates(folders.appDir, list, folders.sharedDir);
    EXPECT_EQ(list.Entries(), Strings{"Classic"});
    // Writable, the same folder is the portable one and nothing needs saying.
    const auto portable = skin::ChooseProgramFolders(app.str(), true, "", home.str());
    EXPECT_EQ(portable.appDir, app.str());
    EXPECT_FALSE(portable.readOnlyPortable);
    EXPECT_EQ(skin::ArchiveLocationNotice(portable), "");
}

TEST(ProgramFoldersTest, WithoutHomeOrDataHomeThereIsNoFolderForTheArchive) {
    const InstalledTree tree;
    testing_support::TempDir portable;
    WriteTextFile(portable.path() / "templates" / "Classic" / "mask00.bmp");
    struct Case {
        const char* label;
        std::string exeDir, xdg, home;
    };
    // The flag is false for all three rows, so the portable folder cannot serve as the archive's
    // place either. Relative values count as unset, as above.
    const std::vector<Case> cases = {
        {"installed, both unset", tree.Bin(), "", ""},
        {"installed, both relative", tree.Bin(), "data", "me"},
        {"read-only portable, both unset", portable.str(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto folders = skin::ChooseProgramFolders(c.exeDir, false, c.xdg, c.home);
        EXPECT_EQ(folders.appDir, "");
        // Even the read-only portable folder, whose templates could be read, is not offered as
        // sharedDir: without a place for the archive both folders stay empty and only the problem
        // is filled in.
        EXPECT_EQ(folders.sharedDir, "");
        EXPECT_NE(folders.problem.find("neither XDG_DATA_HOME nor HOME"), std::string::npos)
            << folders.problem;
    }
    // Either one is enough.
    EXPECT_EQ(skin::ChooseProgramFolders(tree.Bin(), false, "/data", "").appDir, "/data/paltrune/");
    EXPECT_EQ(skin::ChooseProgramFolders(tree.Bin(), false, "", "/home/u").problem, "");
}

// Windows sets neither HOME nor XDG_DATA_HOME, and wine lets a program write into Program Files:
// the installed layout alone sends the user's files to the system's folder for programs' data.
TEST(ProgramFoldersTest, WhereTheSystemNamesAnAppDataFolderTheInstalledProgramUsesIt) {
    const InstalledTree tree;
    const std::string appData = tree.home.str() + "AppData/Roaming";
    // Both an XDG folder and an AppData folder are passed, and AppData wins. The program's folder
    // is called writable here, yet the installed layout still keeps the user's files out of it.
    const auto installed = skin::ChooseProgramFolders(tree.Bin(), true, "/xdg", "", appData);
    EXPECT_EQ(installed.appDir, appData + "/Paltrune/");
    // Appending "" gives the path a closing separator, which counts when paths are compared.
    EXPECT_EQ(fs::path(installed.sharedDir), tree.Shared() / "");
    // The notice does not depend on readOnlyPortable: an archive under AppData is announced too,
    // but without the part about a folder that cannot be written.
    EXPECT_EQ(skin::ArchiveLocationNotice(installed),
              "The skin archive is in " + appData + "/Paltrune/archive/.");

    testing_support::TempDir portable;
    fs::create_directories(portable.path() / "templates");
    // A writable portable folder comes before AppData as well, and since its archive lies beside
    // the program there is nothing to announce.
    const auto beside = skin::ChooseProgramFolders(portable.str(), true, "", "", appData);
    EXPECT_EQ(beside.appDir, portable.str());
    EXPECT_EQ(beside.sharedDir, "");
    EXPECT_EQ(skin::ArchiveLocationNotice(beside), "");
}

// The first start under AppData writes there and leaves the install folder as it was.
TEST(ProgramFoldersTest, SeedingTheUsersFolderWritesNothingIntoTheInstallFolder) {
    const InstalledTree tree;
    // The listing is taken before seeding and compared afterwards, so a file or folder added to
    // the installation by mistake would show.
    const auto before = testing_support::TreeListing(tree.root.path());
    const auto folders =
        skin::ChooseProgramFolders(tree.Bin(), true, "", "", tree.home.str() + "Roaming é");
    skin::SeedUserFolder(folders);
    EXPECT_EQ(testing_support::TreeListing(tree.root.path()), before);
    // The folder's name has a letter beyond ASCII and appDir is UTF-8. On Windows a path made
    // straight from the string would be read in the system's code page and name another folder.
    const fs::path app = platform::PathFromUtf8(folders.appDir);
    EXPECT_EQ(EntryNames(app / "archive"), (Strings{"Lake00.bmp", "Lake00.txt"}));
}

TEST(ProgramFoldersTest, TheFirstStartSeedsTheSampleSkinOnce) {
    const InstalledTree tree;
    const auto folders = skin::ChooseProgramFolders(tree.Bin(), true, "", tree.home.str());
    skin::SeedUserFolder(folders);
    const fs::path app(folders.appDir);
    EXPECT_EQ(EntryNames(app), (Strings{"archive", "device", "templates"}));
    EXPECT_EQ(EntryNames(app / "archive"), (Strings{"Lake00.bmp", "Lake00.txt"}));
    // The whole chain of device folders down to skins is made, though the installation holds
    // nothing of it.
    EXPECT_TRUE(fs::is_directory(app / "device" / "nand disk" / "my documents" / "skins"));
    // A sample the user deleted stays deleted.
    fs::remove(app / "archive" / "Lake00.bmp");
    skin::SeedUserFolder(folders);
    // Only the picture was deleted, and the second seeding must not bring it back. Copying
    // whatever is missing at each start would undo the user's deletion.
    EXPECT_EQ(EntryNames(app / "archive"), Strings{"Lake00.txt"});
}

TEST(ProgramFoldersTest, TheUsersTemplatesComeFirstAndHideInstalledOnesOfTheirName) {
    const InstalledTree tree;
    const auto folders = skin::ChooseProgramFolders(tree.Bin(), true, "", tree.home.str());
    // The name differs from the installed "Classic" only in its case, to check that hiding ignores
    // case.
    WriteTextFile(fs::path(folders.appDir) / "templates" / "classic" / "mask00.bmp");
    WriteTextFile(fs::path(folders.appDir) / "templates" / "Mine" / "mask00.bmp");
    platform::SortedStringList list;
    wizard::ListTemplates(folders.appDir, list, folders.sharedDir);
    // The order ignores case as well: by byte values "classic" would come last, after "Mine".
    EXPECT_EQ(list.Entries(), (Strings{"classic", "Horizon", "Mine"}));
    // Asked for "Classic", the lookup returns the user's folder in the spelling it has on disk,
    // which matters where file names are case-sensitive.
    EXPECT_EQ(wizard::TemplateDirOf(folders.appDir, "Classic", folders.sharedDir),
              folders.appDir + "templates/classic/");
    EXPECT_EQ(wizard::TemplateDirOf(folders.appDir, "Horizon", folders.sharedDir),
              folders.sharedDir + "templates/Horizon/");
    // Without the installed folder only the user's are there.
    wizard::ListTemplates(folders.appDir, list);
    // The same list object is filled a second time. "Horizon" is gone from it, so ListTemplates
    // replaces the earlier entries and does not add to them.
    EXPECT_EQ(list.Entries(), (Strings{"classic", "Mine"}));
}

}  // namespace
