// Outputs the user names: "-" is standard output, a FIFO or a device is written into as a shell's
// redirection would, a link is written through, and a failed write to standard output fails.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::RunCli;
using testing_support::RunCliWithStdout;
using testing_support::TempDir;
using Strings = std::vector<std::string>;

// Reads to the end of the stream in binary. A path that cannot be opened gives an empty string,
// not an error. On a FIFO the open waits for a writer, and the read ends once the last writer has
// closed.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A command that writes one file the user names, with the option naming it last.
struct OutputCommand {
    const char* name;
    Strings args;  // before the output's path
};

// SetUp fills m_app with inputs, Commands names them, and To adds the output under test. Tests
// then compare what arrives there with Reference, the same command's output to an ordinary file.
class CliOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests need
        // not check the inputs again.
        if (!testing_support::CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        // One flat page serves as archived page, template, mask and picture alike; only where the
        // bytes go matters here, not what they show.
        const platform::Surface page(240, 294, platform::Rgb(30, 140, 220));
        for (const char* name : {"archive/sky00.bmp", "archive/sky01.bmp", "t/template00.bmp",
                                 "t/mask00.bmp", "t/picture.bmp"}) {
            fs::create_directories((m_app.path() / name).parent_path());
            // The name is joined straight onto m_app.str(), as in Commands, so that string has to
            // end in a separator to reach the folder just created.
            ASSERT_EQ(imaging::WritePageBitmap(m_app.str() + name, page, 24),
                      imaging::PageWriteError::None);
        }
        testing_support::WriteTextFile(m_app.path() / "archive/sky00.txt", "000,128,255 menu");
    }

    // The last argument of each command is the option that takes the output, so a new entry must
    // keep that order for To to work.
    std::vector<OutputCommand> Commands() const {
        const std::string t = m_app.str() + "t/";
        return {
            {"compose",
             {"compose", "--template", t + "template00.bmp", "--mask", t + "mask00.bmp",
              "--picture", t + "picture.bmp", "-o"}},
            {"show --contact-sheet", {"--app-dir", m_app.str(), "show", "sky", "--contact-sheet"}},
            {"export", {"--app-dir", m_app.str(), "export", "sky", "-o"}},
        };
    }

    static Strings To(const OutputCommand& command, const std::string& output) {
        Strings args = command.args;
        args.push_back(output);
        return args;
    }

    // What the command writes to a new regular file.
    std::string Reference(const OutputCommand& command) {
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns a string. If the command fails, the result may be empty. The
        // file is removed so that the next command also starts with no file there.
        const fs::path file = m_out.path() / "reference";
        const CliResult made = RunCli(To(command, file.string()));
        EXPECT_EQ(made.exitCode, 0) << command.name << ": " << made.err;
        std::string bytes = Slurp(file);
        fs::remove(file);
        return bytes;
    }

    // Outputs go to a folder of their own, apart from the application folder the commands read.
    TempDir m_app, m_out;
};

// A zip's bytes hold no time that changes between two runs within one second; the page and the
// sheet hold none at all.
TEST_F(CliOutputTest, DashWritesTheFileToStandardOutput) {
    for (const OutputCommand& command : Commands()) {
        const std::string expected = Reference(command);
        // Without this check an empty reference would match a command that printed nothing.
        ASSERT_FALSE(expected.empty()) << command.name;
        const CliResult result = RunCli(To(command, "-"));
        EXPECT_EQ(result.exitCode, 0) << command.name << ": " << result.err;
        EXPECT_EQ(result.out, expected) << command.name;
        // A relative path, so this looks in the test's own working directory for a file literally
        // named "-".
        EXPECT_FALSE(fs::exists("-")) << command.name;
    }
}

TEST_F(CliOutputTest, AFailedWriteToStandardOutputExitsOne) {
    for (const OutputCommand& command : Commands()) {
        // Linux opens /dev/full normally but fails each write to it with "no space left", so the
        // error comes from writing, not from opening.
        const CliResult result = RunCliWithStdout(To(command, "-"), "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << command.name;
        EXPECT_NE(result.err.find("-: cannot write the file"), std::string::npos)
            << command.name << ": " << result.err;
    }
    // The listing is text printed without an output option, so it has a message of its own.
    const CliResult list = RunCliWithStdout({"--app-dir", m_app.str(), "list"}, "/dev/full");
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_NE(list.err.find("cannot write to standard output"), std::string::npos) << list.err;
    // The same listing into a device that accepts everything succeeds, which ties the exit code 1
    // above to the failed write.
    EXPECT_EQ(RunCliWithStdout({"--app-dir", m_app.str(), "list"}, "/dev/null").exitCode, 0);
}

// Bytes that are not text never reach a terminal.
TEST_F(CliOutputTest, DashOnATerminalIsRefused) {
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal. The
    // other end can be opened only after grantpt and unlockpt.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo-terminal here";
    // ptsname returns a static buffer, so the name is copied at once.
    const std::string terminal = ptsname(master);
    for (const OutputCommand& command : Commands()) {
        const CliResult result = RunCliWithStdout(To(command, "-"), terminal);
        EXPECT_EQ(result.exitCode, 1) << command.name;
        EXPECT_NE(result.err.find("standard output is a terminal"), std::string::npos)
            << command.name << ": " << result.err;
    }
    // The master stays open through the loop, since closing it hangs up the terminal the commands
    // are given.
    close(master);
}

TEST_F(CliOutputTest, AFifoIsWrittenIntoAndStaysAFifo) {
    const fs::path fifo = m_out.path() / "fifo";
    if (!testing_support::MakeFifo(fifo))
        GTEST_SKIP() << "no FIFOs here";
    for (const OutputCommand& command : Commands()) {
        const std::string expected = Reference(command);
        // Opening a FIFO blocks until its other end is opened too, so the reader needs its own
        // thread, started before the command. Reading after RunCli returned would leave the
        // command waiting for a reader.
        std::future<std::string> read = std::async(std::launch::async, [&] { return Slurp(fifo); });
        const CliResult result = RunCli(To(command, fifo.string()));
        // A reader still waiting for a writer (the command failed early) is let go.
        if (const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            close(fd);
        EXPECT_EQ(result.exitCode, 0) << command.name << ": " << result.err;
        EXPECT_EQ(read.get(), expected) << command.name;
        // symlink_status looks at the entry itself, so a regular file renamed over the FIFO would
        // show here.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo))) << command.name;
    }
}

TEST_F(CliOutputTest, ALinkIsWrittenThroughAndALinkToNothingRefused) {
    const fs::path file = m_out.path() / "file", link = m_out.path() / "link",
                   dangling = m_out.path() / "dangling";
    // Each later command finds the previous one's output here, so the comparison below also fails
    // if a longer old file leaves its tail behind.
    testing_support::WriteTextFile(file, "old");
    if (!testing_support::MakeSymlink(file, link, false) ||
        !testing_support::MakeSymlink(m_out.path() / "nothing", dangling, false))
        GTEST_SKIP() << "no symbolic links here";
    for (const OutputCommand& command : Commands()) {
        const std::string expected = Reference(command);
        const CliResult through = RunCli(To(command, link.string()));
        EXPECT_EQ(through.exitCode, 0) << command.name << ": " << through.err;
        // Output that replaced the link instead of following it would leave a regular file here
        // and the old bytes in the target.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << command.name;
        EXPECT_EQ(Slurp(file), expected) << command.name;

        const CliResult refused = RunCli(To(command, dangling.string()));
        EXPECT_EQ(refused.exitCode, 1) << command.name;
        EXPECT_NE(refused.err.find("is a symbolic link to no file"), std::string::npos)
            << command.name << ": " << refused.err;
        // A refusal must change nothing: the link stays and its missing target is not created.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling))) << command.name;
        EXPECT_FALSE(fs::exists(m_out.path() / "nothing")) << command.name;
    }
}

// Device nodes are made only in a private mount namespace on a tmpfs of its own, never in the
// machine's /dev. The child reports by its exit status: 0 all well, 77 no namespace here, else
// the bits of what went wrong.
int WriteIntoDevicesInPrivateNamespace(const std::vector<OutputCommand>& commands,
                                       const fs::path& folder) {
    // The order matters: mounts are made private before the tmpfs is mounted, since under a shared
    // root the new mount would spread back to the parent's namespace.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
        return 77;
    const fs::path null = folder / "null", full = folder / "full";
    // On Linux, character device 1,3 is the null device and 1,7 the full one.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        return 77;
    // Bits gather over all commands: a failed null write and a replaced node give 1 | 4 = 5. The
    // largest sum is 7, so it cannot be mistaken for 77.
    int wrong = 0;
    for (const OutputCommand& command : commands) {
        Strings toNull = command.args, toFull = command.args;
        toNull.push_back(null.string());
        toFull.push_back(full.string());
        if (RunCli(toNull).exitCode != 0)
            wrong |= 1;
        const CliResult filled = RunCli(toFull);
        if (filled.exitCode != 1 || filled.err.find("cannot write the file") == std::string::npos)
            wrong |= 2;
        // Checked after both writes, because a command that writes a temporary file and renames it
        // over the output would turn the node into a regular file.
        if (!fs::is_character_file(fs::symlink_status(null)) ||
            !fs::is_character_file(fs::symlink_status(full)))
            wrong |= 4;
    }
    return wrong;
}

TEST_F(CliOutputTest, ADeviceIsWrittenIntoAndStaysADevice) {
    if (geteuid() != 0)
        GTEST_SKIP() << "device nodes need root";
    const fs::path folder = m_out.path() / "dev";
    fs::create_directories(folder);
    const std::vector<OutputCommand> commands = Commands();
    // unshare changes only the calling process, so the fork keeps the test process in its original
    // mount namespace.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers, so the child neither cleans up the fixture's
    // folders nor goes on as a second test run.
    if (child == 0)
        _exit(WriteIntoDevicesInPrivateNamespace(commands, folder));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // This comes before the bit checks because 77 is 64 + 8 + 4 + 1 and would read as two
    // failures.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "writing into a null device failed";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a full device was not reported";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "a device node was replaced";
    // The parent sees the folder beneath the child's mount, where no node was ever made.
    EXPECT_TRUE(fs::is_empty(folder)) << "the tmpfs leaked out of the child's namespace";
}

TEST_F(CliOutputTest, TheContactSheetAloneGoesToStandardOutput) {
    // The JSON and the sheet would share one stream, so the pair is turned down with exit code 2,
    // not the 1 of a failed write, and nothing is printed.
    const CliResult both =
        RunCli({"--app-dir", m_app.str(), "show", "sky", "--json", "--contact-sheet", "-"});
    EXPECT_EQ(both.exitCode, 2) << both.err;
    EXPECT_TRUE(both.out.empty());
}

}  // namespace

#endif  // _WIN32
