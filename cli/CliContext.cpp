/*
 * Gives the subcommands their shared ground: which folders to work in, what may be printed on a
 * terminal, and how a question is answered. Folder lookups go through ProgramFoldersOf, which
 * prefers --app-dir and otherwise reuses one choice per run. Failure lines, notices and questions
 * pass through TerminalSafe before they reach stderr, while PrintJson writes to standard output.
 * RecoverAtStart has to run before SettledAtStart can answer true, since it fills the file-level
 * record that the other compares against.
 */
#include "cli/CliContext.h"

#include "device/DeviceLink.h"
#include "library/RecoverChanges.h"
#include "skin/ProgramFolders.h"
#include "wizard/ScaleRange.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/FileOps.h"
#include "platform/OutputFile.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace cli {

namespace {

std::string WithSlash(std::string dir) {
    // The empty test must come first, as back() on an empty string is undefined.
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    // The caller must keep i below text.size(). For E2 82 AC the lead byte gives length 3 and cp
    // 0x2; the next two bytes make it 0x82, then 0x20AC.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = b0 < 0x80           ? 1
                      : (b0 >> 5) == 0x6  ? 2
                      : (b0 >> 4) == 0xE  ? 3
                      : (b0 >> 3) == 0x1E ? 4
                                          : 0;
    if (len == 0 || i + len > text.size())
        return 0;
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b >> 6) != 0x2)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The least code point each length may carry, indexed by length. It rejects overlong forms: C0
    // AF decodes to 0x2F, below the 0x80 that two bytes need, so an ASCII character cannot come in
    // disguised. Surrogates and values above 0x10FFFF are refused as well.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// A control character as text a reader can see and tell from the others: \n, \r, \t, \xHH.
std::string EscapedControl(char32_t cp) {
    switch (cp) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, cp < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(cp));
    return hex;
}

}  // namespace

void AddCommonOptions(CLI::App& app, CommonOptions& options) {
    app.add_option("--app-dir", options.appDir,
                   "Folder holding archive/, templates/ and temp123/ (default: the program's "
                   "folder; for an installed program $XDG_DATA_HOME/paltrune/)");
    app.add_flag("-y,--yes", options.yes, "Answer Yes to every confirmation");
    // Subcommands copy this setting when they are created, so it has to be set before they are
    // added to app.
    app.fallthrough();
}

bool RefusesBinaryOnTerminal(const std::string& output) {
    if (!platform::IsStandardOutput(output) || !platform::IsTerminal(1))
        return false;
    ReportFailure(output, "standard output is a terminal; redirect it to a file or a pipe");
    return true;
}

int ExitAfterStandardOutput(int code) {
    // Cleared so that a value left by an earlier call is not reported. If an earlier write failed
    // but this flush succeeds, ferror still shows the loss, errno stays 0 and the general wording
    // is used.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if ((flushed && !std::ferror(stdout)) || code != kExitOk)
        return code;  // a failure has said why already
    const std::string why = err != 0 ? std::strerror(err) : "a write failed";
    return ReportFailure("cannot write to standard output: " + why);
}

std::string ExecutableDir() {
    std::string folder = platform::ProgramFolder();
    if (!folder.empty())
        return folder;
    std::error_code ec;
    return WithSlash(platform::Utf8FromPath(std::filesystem::current_path(ec)));
}

skin::ProgramFolders ProgramFoldersOf(const CommonOptions& options) {
    // An explicit folder bypasses the cached choice below, so that choice never depends on
    // options.
    if (!options.appDir.empty())
        return {WithSlash(options.appDir), "", false, ""};
    // Decided once a run, so the note on where the archive is comes once.
    static const skin::ProgramFolders folders = [] {
        skin::ProgramFolders chosen = skin::ProgramFoldersFor(ExecutableDir());
        if (const std::string notice = skin::ArchiveLocationNotice(chosen); !notice.empty())
            std::fprintf(stderr, "paltrune-cli: %s\n", TerminalSafe(notice).c_str());
        return chosen;
    }();
    // Thrown outside the initializer: an exception inside it would leave the static unset, and the
    // next call would choose again and repeat the notice.
    if (!folders.problem.empty())
        throw std::runtime_error(folders.problem +
                                 "; set one of them, or name a folder with "
                                 "--app-dir");
    return folders;
}

std::string AppDirOf(const CommonOptions& options) {
    return ProgramFoldersOf(options).appDir;
}

namespace {

struct SettledFolderLink {
    std::string root;
    std::string storageCard;
};
// Empty until RecoverAtStart has found the handheld's root to be an existing folder;
// SettledAtStart answers false until then.
std::optional<SettledFolderLink> g_settledAtStart;

}  // namespace

void RecoverAtStart(const CommonOptions& options) {
    const std::string appDir = AppDirOf(options);
    std::vector<std::string> lines = library::RecoverArchive(appDir);
    for (std::string& line : library::RecoverDeviceFolder(appDir))
        lines.push_back(std::move(line));
    // As RecoverDeviceFolder chose it.
    const std::string root = device::DeviceRootFolder(appDir, device::NamedDeviceFolder(""));
    // Recorded only after both recoveries have returned, so an exception from either leaves
    // nothing marked as settled.
    if (platform::IsFolder(root))
        g_settledAtStart = SettledFolderLink{root, device::StorageCardStandIn()};
    for (const std::string& line : lines)
        std::fprintf(stderr, "paltrune-cli: %s\n", TerminalSafe(line).c_str());
}

bool SettledAtStart(const std::string& root, const std::string& storageCard) {
    return g_settledAtStart && g_settledAtStart->root == root &&
           g_settledAtStart->storageCard == storageCard;
}

std::string SharedDirOf(const CommonOptions& options) {
    return ProgramFoldersOf(options).sharedDir;
}

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, i, cp);
        // Only one byte is skipped, so decoding resumes at the very next one: C3 followed by 'b'
        // gives "?b" and the letter is kept.
        if (len == 0) {
            out += '?';
            ++i;
            continue;
        }
        // The test is on the decoded character, not its bytes: C3 85 is the letter U+00C5 and
        // passes, though 0x85 alone lies in the C1 range, while C2 85 is U+0085 and is escaped.
        if (!IsControl(cp))
            out.append(text.substr(i, len));
        else
            out += EscapedControl(cp);
        i += len;
    }
    return out;
}

std::string TerminalSafeLines(std::string_view text) {
    std::string out;
    // The bound includes text.size() so that a final line break survives: "a\n" yields "a", then
    // an empty last piece with the break put before it. Empty text makes one pass and gives an
    // empty string.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (from > 0)
            out += '\n';
        out += TerminalSafe(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

int ReportFailure(std::string_view file, std::string_view reason) {
    std::fprintf(stderr, "paltrune-cli: %s: %s\n",
                 file.empty() ? "\"\"" : TerminalSafe(file).c_str(), TerminalSafe(reason).c_str());
    return kExitFailure;
}

int ReportFailure(std::string_view reason) {
    std::fprintf(stderr, "paltrune-cli: %s\n", TerminalSafe(reason).c_str());
    return kExitFailure;
}

void PrintJson(const nlohmann::json& value) {
    // Non-ASCII text is written as UTF-8 rather than escaped. With the default error handler, dump
    // would throw on invalid bytes.
    std::cout << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

bool StdinIsTerminal() {
    return platform::IsTerminal(0);
}

bool StderrIsTerminal() {
    return platform::IsTerminal(2);
}

Answer AskYesNo(const std::string& question, bool assumeYes, bool interactive, std::istream& in,
                std::FILE* err) {
    // Checked before interactive, so --yes also works in a script with no terminal.
    if (assumeYes)
        return Answer::Yes;
    if (!interactive)
        return Answer::NotAsked;
    std::fprintf(err, "%s [y/N] ", TerminalSafeLines(question).c_str());
    // The prompt does not end in a line break, so a buffered err could hold it back while the read
    // below waits.
    std::fflush(err);
    std::string line;
    if (!std::getline(in, line))
        return Answer::No;
    // Only these four exact spellings agree; an empty line, "YES" or "y " with a trailing space
    // counts as No.
    return line == "y" || line == "Y" || line == "yes" || line == "Yes" ? Answer::Yes : Answer::No;
}

CliPrompter::CliPrompter(bool assumeYes, bool echoNotices)
    : m_assumeYes(assumeYes), m_echoNotices(echoNotices) {}

platform::MessageResult CliPrompter::Show(const platform::Message& message) {
    if (message.buttons == platform::MessageButtons::Ok) {
        if (m_echoNotices)
            std::fprintf(stderr, "paltrune-cli: %s\n", TerminalSafeLines(message.text).c_str());
        return platform::MessageResult::Ok;
    }
    switch (AskYesNo(message.text, m_assumeYes, StdinIsTerminal(), std::cin, stderr)) {
        case Answer::Yes:
            return platform::MessageResult::Yes;
        case Answer::NotAsked:
            // The caller gets the same No as for a typed refusal, so this flag is what tells the
            // two apart. It is not reset by later questions.
            m_unanswered = true;
            return platform::MessageResult::No;
        case Answer::No:
            break;
    }
    return platform::MessageResult::No;
}

CLI::Validator ScaleValidator() {
    // CLI11 takes an empty string as acceptance and any other as the error text.
    return CLI::Validator(
        [](std::string& v) {
            // The widest picture's fit scale stands in for the picture not yet loaded.
            return wizard::ParseScale(v, 32767, 0) ? std::string()
                                                   : "expected fit or a whole number from 100";
        },
        "N|fit");
}

}  // namespace cli
