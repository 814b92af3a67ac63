// The program run from a folder of its own: a portable folder this user cannot write to, and a
// user with no HOME.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::EntryNames;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

#ifndef _WIN32
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A copy of the program in a portable folder with a template and a skin beside it, run with the
// folder read-only: through a read-only bind mount in a mount namespace of its own when this is
// root (whom no permission stops), else by taking away the folder's write permission.
class CliReadOnlyFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::copy_file(PALTRUNE_CLI, Program());
        WriteTextFile(m_app.path() / "templates" / "Classic" / "mask00.bmp");
        WriteTextFile(m_app.path() / "archive" / "Lake00.bmp", "beside the program");
        WriteTextFile(m_app.path() / "archive" / "Lake00.txt", "000,000,000");
        if (::geteuid() != 0) {
            fs::permissions(
                m_app.path(),
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        } else if (Run({"--version"}, {}).err.find("unshare:") != std::string::npos) {
            GTEST_SKIP() << "no mount namespace here";
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_app.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    std::string Program() const { return (m_app.path() / "paltrune-cli").string(); }
    CliResult Run(const Strings& args, const testing_support::Environment& env) {
        if (::geteuid() != 0)
            return testing_support::RunProgram(Program(), args, env);
        const std::string dir = Quoted(m_app.path().string());
        std::string script = "mount --bind " + dir + " " + dir + " && mount -o remount,bind,ro " +
                             dir + " " + dir + " && exec " + Quoted(Program());
        for (const std::string& arg : args)
            script += " " + Quoted(arg);
        return testing_support::RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", script}, env);
    }

    testing_support::TempDir m_app, m_home;
};

TEST_F(CliReadOnlyFolder, KeepsItsTemplatesAndSeedsTheUsersArchiveFromItsSkins) {
    const testing_support::Environment env = {{"HOME", m_home.str()}, {"XDG_DATA_HOME", ""}};
    const CliResult list = Run({"list"}, env);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Lake\n");
    const std::string archive = m_home.str() + ".local/share/paltrune/archive/";
    EXPECT_EQ(list.err, "paltrune-cli: The skin archive is in " + archive +
                            ": the program's folder " + m_app.str() + " cannot be written.\n");
    EXPECT_EQ(EntryNames(archive), (Strings{"Lake00.bmp", "Lake00.txt"}));
    const CliResult templates = Run({"templates"}, env);
    EXPECT_EQ(templates.exitCode, 0) << templates.err;
    EXPECT_NE(templates.out.find("Classic"), std::string::npos) << templates.out;
    // Seeded once: a skin the user deleted stays deleted.
    EXPECT_EQ(Run({"delete", "Lake", "--yes"}, env).exitCode, 0);
    EXPECT_EQ(Run({"list"}, env).out, "");
    EXPECT_EQ(EntryNames(m_app.path() / "archive"), (Strings{"Lake00.bmp", "Lake00.txt"}));
}

TEST_F(CliReadOnlyFolder, WithoutHomeOrDataHomeItSaysSoAndWritesNothing) {
    const CliResult list = Run({"list"}, {{"HOME", ""}, {"XDG_DATA_HOME", ""}});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.out, "");
    EXPECT_NE(list.err.find("paltrune-cli: there is no folder for the skin archive: neither "
                            "XDG_DATA_HOME nor HOME names a folder; set one of them, or name a "
                            "folder with --app-dir"),
              std::string::npos)
        << list.err;
    // A folder named on the command line needs neither.
    const CliResult named =
        Run({"--app-dir", m_home.str(), "list"}, {{"HOME", ""}, {"XDG_DATA_HOME", ""}});
    EXPECT_EQ(named.exitCode, 0) << named.err;
}
#endif

}  // namespace
