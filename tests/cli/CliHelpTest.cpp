/*
 * Starts the program and checks what its argument parser prints: help on standard output with exit
 * code 0, and complaints about bad usage on standard error with code 2. Each test goes through a
 * table of command lines, calls RunCli for each row and compares the text. The tests share no
 * state and need no app folder, because the command lines here end in help or in a usage error.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace {

using testing_support::CliResult;
using Strings = std::vector<std::string>;

// Every command's help: its usage line, lines that fit a terminal of 80 columns with nothing but
// printable text on them, and the exit codes at the end, also where a command adds its own note.
TEST(CliHelpTest, EveryHelpFitsATerminalAndEndsWithTheExitCodes) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    // The empty first entry stands for the program itself, called with --help alone.
    const Strings commands[] = {
        {},
        {"list"},
        {"show"},
        {"delete"},
        {"describe"},
        {"rename"},
        {"templates"},
        {"build"},
        {"compose"},
        {"device"},
        {"device", "list"},
        {"device", "transfer"},
        {"device", "remove"},
        {"device", "cards"},
        {"export"},
        {"import"},
        {"check"},
    };
    for (const Strings& command : commands) {
        // The usage line must give the full path of the command: {"device", "list"} becomes
        // "paltrune-cli device list".
        std::string name = "paltrune-cli";
        for (const std::string& word : command)
            name += " " + word;
        Strings args = command;
        args.push_back("--help");
        const CliResult result = testing_support::RunCli(args);
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_NE(result.out.find("Usage: " + name + " [OPTIONS]"), std::string::npos)
            << result.out;
        const std::string ending = "\nExit codes: 0 success, 1 failure, 2 bad usage.\n";
        // The sizes are unsigned. With output shorter than the ending, the subtraction below would
        // wrap round and substr would throw, so the test has to stop here.
        ASSERT_GE(result.out.size(), ending.size()) << name;
        EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending) << result.out;
        std::istringstream lines(result.out);
        std::string line;
        while (std::getline(lines, line)) {
            // getline has removed the line feed, so the 80 counts only what is printed on the
            // line.
            EXPECT_LE(line.size(), 80u) << name << ": " << line;
            // The cast matters where char is signed: a byte of 0x80 or more would be negative and
            // fall below 0x20. A tab or a carriage return does fail.
            for (char c : line)
                EXPECT_GE(static_cast<unsigned char>(c), 0x20) << name << ": " << line;
        }
    }
}

// The value names in the help say what to type, not the parser's types and ranges.
TEST(CliHelpTest, ValuesAreNamedAsTheyAreTyped) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    struct Row {
        Strings command;
        const char* option;
    };
    // The space at the end closes the value's name. "--scale N|fit " for build would not match
    // compose's "--scale N|fit=100 ", where the default follows the equals sign.
    const Row rows[] = {
        {{"build"}, "--scale N|fit "},     {{"build"}, "--hpos INT "},
        {{"build"}, "--depth 16|24 "},     {{"build"}, "--font-color R,G,B "},
        {{"build"}, "--picture FILE "},    {{"compose"}, "--scale N|fit=100 "},
        {{"compose"}, "--blend INT=100 "}, {{"compose"}, "--depth 16|24=16 "},
    };
    for (const Row& row : rows) {
        Strings args = row.command;
        args.push_back("--help");
        const CliResult result = testing_support::RunCli(args);
        EXPECT_NE(result.out.find(std::string("  ") + row.option), std::string::npos)
            << row.option << "\n"
            << result.out;
        // INT by itself is allowed, as in --hpos INT; only the form with a colon after the type is
        // ruled out.
        EXPECT_EQ(result.out.find("INT:"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("TEXT:"), std::string::npos) << result.out;
    }
}

// A mistyped command is named as such, not taken for a missing one; a missing one is still said.
TEST(CliHelpTest, AWordThatIsNoCommandIsNamed) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    // Standard error is compared whole, so a second line would fail too. The word is named without
    // the options around it, but with the command it was given to, as in device lst. After list, a
    // real command, an extra word gets the parser's own message.
    const struct {
        Strings args;
        const char* err;
    } rows[] = {
        {{"lst"}, "paltrune-cli: lst is not a command (see --help)\n"},
        {{"--yes", "lst", "--json"}, "paltrune-cli: lst is not a command (see --help)\n"},
        {{"device", "lst"}, "paltrune-cli: device lst is not a command (see --help)\n"},
        {{"l\x1b]0;x\x07st"}, "paltrune-cli: l\\x1b]0;x\\x07st is not a command (see --help)\n"},
        {{}, "paltrune-cli: A subcommand is required (see --help)\n"},
        {{"device"}, "paltrune-cli: A subcommand is required (see --help)\n"},
        {{"list", "extra"},
         "paltrune-cli: The following argument was not expected: extra (see --help)\n"},
    };
    for (const auto& row : rows) {
        const CliResult result = testing_support::RunCli(row.args);
        EXPECT_EQ(result.exitCode, 2) << row.err;
        EXPECT_EQ(result.err, row.err);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
