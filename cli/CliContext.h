#pragma once
// What every subcommand shares: the app folder, the exit codes, failure lines, confirmation on the
// terminal and names made safe to print.
//
// Exit codes: 0 success; 1 failure (one line on stderr naming the file and the reason); 2 bad
// usage (an unknown option, a missing argument, a value out of its range).
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/Prompter.h"

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CommonOptions {
    std::string appDir;  // empty: the executable's folder
    bool yes = false;    // answer Yes to every confirmation
};

// Binds --app-dir and --yes on the top-level app; subcommands pass them up, so they may come
// before or after the subcommand's name.
void AddCommonOptions(CLI::App& app, CommonOptions& options);

// One run of the program: the options every subcommand reads, and the exit code the chosen
// subcommand's callback leaves for main. Bad usage until a callback has run.
struct Invocation {
    CommonOptions common;
    int exitCode = kExitUsage;
};

// The folder of the running executable, ending in '/'.
std::string ExecutableDir();
// --app-dir when given; otherwise the executable's folder when it is a portable one, and for an
// installed program the user's data folder (seeded on first start). Always ending in '/'.
std::string AppDirOf(const CommonOptions& options);
// Settles what a kill left in the app folder of options and in the folder standing for the
// handheld (library/RecoverChanges.h), one line on stderr for each thing done.
void RecoverAtStart(const CommonOptions& options);
// Whether RecoverAtStart settled the folder link over root with that storage card folder, so a
// device command reaching the same handheld folder need not settle it again.
bool SettledAtStart(const std::string& root, const std::string& storageCard);
// An installed program's share/paltrune/ (its templates follow the user's); empty otherwise.
std::string SharedDirOf(const CommonOptions& options);

// Text as it may reach a terminal: control characters (C0, DEL, C1) shown as escapes (\n, \r,
// \t, \x1b, \u0085) and bytes that are not UTF-8 shown as '?', so a file name cannot move the
// cursor or retitle the window, and a name with a line break is seen as one.
std::string TerminalSafe(std::string_view text);
// The same for a message of several lines: its line breaks stay.
std::string TerminalSafeLines(std::string_view text);

// Prints "paltrune-cli: FILE: REASON" (both made terminal-safe; an empty FILE shown as "") on
// stderr; returns kExitFailure.
int ReportFailure(std::string_view file, std::string_view reason);
// Prints "paltrune-cli: REASON" on stderr; returns kExitFailure.
int ReportFailure(std::string_view reason);

// Whether an output named "-" would put bytes that are not text on a terminal, where they could
// move the cursor or retitle the window; ReportFailure has then been called for it.
bool RefusesBinaryOnTerminal(const std::string& output);

// Flushes standard output; when something written there was lost (a full disk, a closed pipe)
// after a success, prints why and gives kExitFailure; else code.
int ExitAfterStandardOutput(int code);

// Prints the value on stdout, two-space indented; bytes that are not UTF-8 become U+FFFD.
void PrintJson(const nlohmann::json& value);

// A --scale as typed: "fit" or a whole number of 100 or more; the upper end depends on the
// picture and is checked once it is loaded.
CLI::Validator ScaleValidator();

enum class Answer { Yes, No, NotAsked };
// Yes at once when assumeYes. Otherwise asks "QUESTION [y/N] " on err (each line of the question
// made terminal-safe) and reads a line from in when interactive; NotAsked when it is not (a script
// must say --yes rather than hang). End of input or a read cut short by a signal is No.
Answer AskYesNo(const std::string& question, bool assumeYes, bool interactive, std::istream& in,
                std::FILE* err);
// Whether standard input is a terminal.
bool StdinIsTerminal();
// Whether standard error is a terminal, where progress may be drawn.
bool StderrIsTerminal();

// Message boxes on the terminal: OK boxes are, when echoNotices, printed on stderr at once (a
// command learns why an operation stopped from its report, never from these texts); Yes/No boxes
// are answered by --yes, by the user at a terminal, or refused (No) when nobody can be asked.
class CliPrompter final : public platform::Prompter {
  public:
    explicit CliPrompter(bool assumeYes, bool echoNotices = true);
    platform::MessageResult Show(const platform::Message& message) override;

    // Whether a confirmation was refused because stdin is not a terminal and --yes was not given.
    bool Unanswered() const { return m_unanswered; }

  private:
    bool m_assumeYes;
    bool m_echoNotices;
    bool m_unanswered = false;
};

}  // namespace cli
