// The command line through the cable's library on Windows: our PcladpDeviceLink over the stand-in
// PCLADP.dll of tests/pcladp/, which misbehaves as its environment tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::Environment;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// The link test compares all of stderr with this text plus its prefix and a newline, so the
// wording here must match the program's exactly.
constexpr char kLinkDown[] = "Can not establish communications with your BE300";

// The content depends on the size alone, so a test can work out the expected bytes again instead
// of keeping them. The period of 23 does not divide the 10,000-byte writes: byte 10,000 is 'a' +
// 18, an 's', so a block that is lost, repeated or swapped shows up as a mismatch.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// Each test gets a fresh fixture whose one temporary folder holds three things: the program's
// archive, a folder tree that plays the handheld, and the log of library calls. Tests run the
// program through Run, then judge it by its output, by the files under Hand() and by the logged
// calls.
class CliCableTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef PALTRUNE_CABLE_CLI
        // A skip in SetUp also keeps the test body from running, so no test goes on to judge the
        // empty result that Run returns without the cable program.
        GTEST_SKIP() << "the cable's library exists only on Windows";
#endif
        // The 25,000 bytes are more than two 10,000-byte writes can carry, while the 300 bytes fit
        // in one. The sky99.bmp file is there to be left behind: the transfer tests expect only
        // the two sky00 files on the handheld.
        WriteTextFile(Archive() / "sky00.bmp", Pattern(25'000));
        WriteTextFile(Archive() / "sky00.txt", Pattern(300));
        WriteTextFile(Archive() / "sky99.bmp", Pattern(100));
        // The skins folder is deliberately not made here, because the first transfer has to create
        // it and the log is checked for that call.
        fs::create_directories(Hand() / "nand disk" / "my documents");
        fs::create_directories(Hand() / "storage card" / "my documents");
    }
    fs::path Archive() const {
        return m_app.path() / "archive";
    }
    fs::path Hand() const {
        return m_app.path() / "hand";
    }
    // True gives the folder a command uses by default, false the one it uses with --card.
    fs::path Skins(bool nand = true) const {
        return Hand() / (nand ? "nand disk" : "storage card") / "my documents" / "skins";
    }
    fs::path Log() const {
        return m_app.path() / "pcladp.log";
    }

    // The fixture's two variables are added only where the caller has not set the same name, so a
    // test row can replace them: a row with its own PCLADP_ROOT keeps that value and still gets
    // the usual PCLADP_LOG. An empty program name selects the build that has the library beside
    // it.
    CliResult Run(Strings args, Environment env = {}, const std::string& program = {}) {
        // The option goes in front of the subcommand and points the program at this test's folder,
        // so it reads the archive that SetUp wrote.
        args.insert(args.begin(), {"--app-dir", m_app.str()});
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        for (const auto& preset :
             Environment{{"PCLADP_ROOT", Hand().string()}, {"PCLADP_LOG", Log().string()}})
            if (std::none_of(env.begin(), env.end(),
                             [&](const auto& e) { return e.first == preset.first; }))
                env.push_back(preset);
#ifdef PALTRUNE_CABLE_CLI
        return testing_support::RunProgram(program.empty() ? PALTRUNE_CABLE_CLI : program, args,
                                           env);
#else
        (void)program;
        return {};
#endif
    }
    // The calls the library saw, one a line.
    Strings Calls() const {
        Strings lines;
        std::string text = ReadTextFile(Log());
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find('\n', from);
            // On a last line without a newline, end is npos, so the count is huge and substr takes
            // the rest; from is then set to the size, which ends the loop. For "a\nb" this gives
            // "a", then "b".
            lines.push_back(text.substr(from, end - from));
            from = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    // The whole line has to match, so a test checks the exact arguments as well as the function's
    // name.
    bool Called(const std::string& line) const {
        const Strings calls = Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    // The byte counts of the writes, in order.
    std::vector<int> WriteCounts() const {
        std::vector<int> counts;
        for (const std::string& call : Calls())
            if (call.rfind("WilWriteFile(", 0) == 0) {
                // The searched text is 7 characters long, so at lands on the first digit of the
                // count. In a line ending ", ptr, 5000, ptr, null)" stoi reads 5000 and stops at
                // the comma, and the check below covers the rest from that comma on.
                const std::size_t at = call.find(", ptr, ") + 7;
                counts.push_back(std::stoi(call.substr(at)));
                EXPECT_EQ(call.substr(call.find(',', at)), ", ptr, null)") << call;
            }
        return counts;
    }

    testing_support::TempDir m_app;
};

// One skin goes through its whole life here, and the steps build on each other: the list needs the
// files of the first transfer, and the removal must leave those of the card transfer alone.
TEST_F(CliCableTest, TransferListAndRemoveTakeTheLibrarysArgumentsAndValues) {
    const CliResult sent = Run({"device", "transfer", "sky", "--yes"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out, "sky00.bmp\nsky00.txt\n");
    EXPECT_EQ(testing_support::EntryNames(Skins()), (Strings{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), Pattern(25'000));
    EXPECT_TRUE(Called("WilRapiChkCeRapi()"));
    EXPECT_TRUE(Called("WilCreateDirectory(\"\\nand disk\\my documents\\skins\", null)"));
    EXPECT_TRUE(
        Called("WilCreateFile(\"\\nand disk\\my documents\\skins\\sky00.bmp\", "
               "0x40000000, 0, null, 2, 0, null)"));
    // 25,000 bytes go out as 10,000 + 10,000 + 5,000 and the text file as a single 300. The counts
    // are read before the card run, which sends the same files again.
    EXPECT_EQ(WriteCounts(), (std::vector<int>{10'000, 10'000, 5'000, 300}));

    const CliResult card = Run({"device", "transfer", "sky", "--card", "--yes"});
    ASSERT_EQ(card.exitCode, 0) << card.err;
    EXPECT_EQ(testing_support::EntryNames(Skins(false)), (Strings{"sky00.bmp", "sky00.txt"}));

    const CliResult listed = Run({"device", "list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // The name appears once although the card now holds the skin too, so a plain list covers the
    // built-in storage only. The search is for *00.bmp, and the name printed is what stands before
    // that ending.
    EXPECT_EQ(listed.out, "sky\n");
    EXPECT_TRUE(Called("WilFindFirstFile(\"\\nand disk\\my documents\\skins\\*00.bmp\", ptr)"));

    // No transfer sent this file. Removal must delete it all the same, so it has to go by what is
    // on the handheld, not by what the archive holds.
    WriteTextFile(Skins() / "sky99.txt", "the handheld's own");
    const CliResult removed = Run({"device", "remove", "sky", "--yes"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_TRUE(testing_support::EntryNames(Skins()).empty());
    EXPECT_TRUE(Called("WilDeleteFile(\"\\nand disk\\my documents\\skins\\sky99.txt\")"));
    // Without --card, the removal leaves both files on the card in place.
    EXPECT_EQ(testing_support::EntryNames(Skins(false)).size(), 2u);
}

TEST_F(CliCableTest, FetchSaysTheCableCannotReadAndContactsNothing) {
    // The skin does exist on the handheld, so the refusal cannot be put down to a missing skin.
    fs::create_directories(Skins());
    WriteTextFile(Skins() / "moon00.bmp", "a page");
    for (const Strings& args : {Strings{"device", "fetch", "moon"},
                                Strings{"device", "fetch", "moon", "--card", "--yes"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CliResult result = Run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  "paltrune-cli: The link cable cannot read files from the BE300; put its CF "
                  "card in a card reader\n");
        // The refusal has to come before even the first check of the link.
        EXPECT_FALSE(Called("WilRapiChkCeRapi()"));
    }
    EXPECT_FALSE(fs::exists(Archive() / "moon00.bmp"));
}

TEST_F(CliCableTest, ALinkThatStaysDownOrALibraryThatCannotServeGivesTheLinkMessage) {
    struct Row {
        const char* name;
        Environment env;
        std::string program;
        std::string reason;  // the line after the link message, when we know why
    };
    // The first two rows expect the link message alone. The others run a different program: one
    // with no library beside it, and one whose library lacks a function, and there a second line
    // must give the reason.
    const std::vector<Row> rows = {
        {"link down", {{"PCLADP_LINK", "down"}}, "", ""},
        {"no handheld", {{"PCLADP_ROOT", ""}}, "", ""},
        {"no library beside the program",
         {},
         PALTRUNE_CLI,
         "PCLADP.dll was found neither beside the program nor in the system folder"},
#ifdef PALTRUNE_PARTIAL_CABLE_CLI
        {"a function missing",
         {},
         PALTRUNE_PARTIAL_CABLE_CLI,
         "PCLADP.dll has no function WilDeleteFile"},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliResult result = Run({"device", "list"}, row.env, row.program);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        std::string expected = std::string("paltrune-cli: ") + kLinkDown + "\n";
        if (!row.reason.empty())
            expected += "paltrune-cli: " + row.reason + "\n";
        // Comparing the whole text also rules out extra lines, such as a reason in a row that
        // expects none.
        EXPECT_EQ(result.err, expected);
    }
}

// A library of that name in the working folder is never loaded: only the program's folder and the
// system folder are looked in.
TEST_F(CliCableTest, ALibraryInTheWorkingFolderIsNotLoaded) {
#ifdef PALTRUNE_CABLE_CLI
    // With the library really present in the working folder, loading it from there would make the
    // expected message disappear.
    fs::copy_file(fs::path(PALTRUNE_CABLE_CLI).parent_path() / "PCLADP.dll",
                  m_app.path() / "PCLADP.dll");
#endif
    // The working folder belongs to the whole test process and is inherited by the program it
    // starts. It is put back before the checks, so later tests are not affected and Windows does
    // not hold the temporary folder in use.
    const fs::path before = fs::current_path();
    fs::current_path(m_app.path());
    const CliResult result = Run({"device", "list"}, {}, PALTRUNE_CLI);
    fs::current_path(before);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("PCLADP.dll was found neither beside the program nor in the system "
                              "folder"),
              std::string::npos)
        << result.err;
}

TEST_F(CliCableTest, ALinkThatComesUpOnInitIsUsed) {
    const CliResult result = Run({"device", "transfer", "sky", "--yes"}, {{"PCLADP_LINK", "init"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The transfer succeeding is not enough: the log must also show that the program called the
    // initialising function.
    EXPECT_TRUE(Called("WilRapiInit()"));
    EXPECT_EQ(testing_support::EntryNames(Skins()), (Strings{"sky00.bmp", "sky00.txt"}));
}

// Only the size the handheld lists after the close decides; what WilWriteFile says does not.
TEST_F(CliCableTest, TheListedSizeAloneDecidesWhetherAFileArrived) {
    struct Row {
        const char* name;
        Environment env;
        bool arrived;
    };
    // The faults are aimed at sky00.bmp, the first file sent. The first row shows that a reported
    // failure is overruled by a full size, the others that a file which is short or absent counts
    // as not arrived.
    const std::vector<Row> rows = {
        {"write says it failed but stored every byte",
         {{"PCLADP_WRITE", "lie"}, {"PCLADP_WRITE_MATCH", "sky00.bmp"}},
         true},
        {"short writes", {{"PCLADP_WRITE", "short"}, {"PCLADP_WRITE_MATCH", "sky00.bmp"}}, false},
        {"failing writes", {{"PCLADP_WRITE", "fail"}, {"PCLADP_WRITE_MATCH", "sky00.bmp"}}, false},
        {"failing create", {{"PCLADP_FAIL_CREATE", "sky00.bmp"}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row must start with no skin. Otherwise the files stored by the first row would
        // still be there when the later ones check that sky00.txt does not exist.
        fs::remove_all(Skins());
        const CliResult result = Run({"device", "transfer", "sky", "--yes"}, row.env);
        EXPECT_EQ(result.exitCode, row.arrived ? 0 : 1) << result.err;
        if (row.arrived) {
            EXPECT_EQ(ReadTextFile(Skins() / "sky00.txt"), Pattern(300));
            EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), Pattern(25'000));
        } else {
            // The transfer stopped at its first file and took back what it wrote.
            EXPECT_FALSE(fs::exists(Skins() / "sky00.txt"));
            EXPECT_NE(result.err.find("the BE300 has no skin \"sky\" now"), std::string::npos)
                << result.err;
            EXPECT_NE(result.err.find("paltrune-cli: sky00.bmp: did not reach the handheld"),
                      std::string::npos)
                << result.err;
            // Never left cut short on the handheld.
            EXPECT_FALSE(fs::exists(Skins() / "sky00.bmp") &&
                         fs::file_size(Skins() / "sky00.bmp") != 25'000);
        }
    }
}

TEST_F(CliCableTest, ALinkThatListsNoSizesKeepsWhatItSentAndSaysSoOnce) {
    const CliResult result =
        Run({"device", "transfer", "sky", "--yes"}, {{"PCLADP_RECORD", "empty"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), Pattern(25'000));
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.txt"), Pattern(300));
    const std::string line = "paltrune-cli: The link does not report file sizes";
    const auto first = result.err.find(line);
    // Two files are sent but the notice may appear only once, so the second search starts just
    // past the first hit. If there was no hit, first + 1 wraps to 0 and the search simply fails
    // again.
    EXPECT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(line, first + 1), std::string::npos) << "once per transfer";
}

TEST_F(CliCableTest, ASearchThatEndsEarlyListsWhatItFound) {
    fs::create_directories(Skins());
    // Only the names matter to the list, so no contents are given.
    for (const char* name : {"moon00.bmp", "sky00.bmp", "sun00.bmp"})
        WriteTextFile(Skins() / name);
    // Three skins are there and the search breaks off after two. The command must still print moon
    // and sky and exit with 0, and the search handle must be closed exactly once even though the
    // search did not finish normally.
    const CliResult result = Run({"device", "list"}, {{"PCLADP_FIND_FAIL_AFTER", "2"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "moon\nsky\n");
    const Strings calls = Calls();
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string& call) { return call.rfind("WilFindClose(", 0) == 0; }),
        1);
}

}  // namespace
