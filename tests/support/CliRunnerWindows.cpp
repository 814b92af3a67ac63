/*
 * Starts a program with CreateProcessW and gathers its exit code and output through files in a
 * temporary folder. RunCli and RunProgram both go through Spawn, which writes the input file,
 * opens the three standard streams as inheritable handles, builds the command line and environment
 * block, waits, and then reads the output files back. Strings arrive as UTF-8 and are widened just
 * before they reach Windows. There is no terminal here, so RunCliOnTerminal returns an empty
 * result with exit code -1.
 */
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliRunner.h"
#include "TestSupport.h"
#include "platform/Utf8Path.h"

namespace testing_support {

namespace {

std::wstring Wide(const std::string& utf8) {
    return platform::PathFromUtf8(utf8).wstring();
}

// Binary mode keeps \r\n as the program wrote it. A file that cannot be opened reads as an empty
// string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One argument as the C library's command-line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
    // Backslashes alone need no quoting, since the parser takes them literally unless a quote
    // follows. An empty argument must be quoted or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Before a quote, the pending backslashes are doubled and one more escapes the quote: a\"b
        // has one pending, so three are written before the quote. Before another character they
        // are written as they were.
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// This process's environment with env laid over it, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const Environment& env) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block is a run of null-terminated NAME=value strings ended by an empty one, so each step
    // skips a string and its null.
    for (const wchar_t* e = current; e && *e; e += wcslen(e) + 1) {
        const std::wstring entry = e;
        bool replaced = false;
        for (const auto& [name, value] : env) {
            // The '=' in the prefix keeps PATH from also replacing PATHEXT. Case is ignored
            // because Windows variable names ignore it.
            const std::wstring prefix = Wide(name) + L"=";
            replaced = replaced || _wcsnicmp(entry.c_str(), prefix.c_str(), prefix.size()) == 0;
        }
        if (!replaced)
            block += entry + L'\0';
    }
    if (current)
        FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : env)
        block += Wide(name) + L"=" + Wide(value) + L'\0';
    return block + L'\0';
}

// The TRUE in the security attributes lets the child inherit the handle; without it the standard
// handles would mean nothing there.
HANDLE Inheritable(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

CliResult Spawn(const std::string& program, const std::vector<std::string>& args,
                const Environment& env, const std::string& input) {
    CliResult result;
    TempDir io;
    // The temporary stream is closed at the end of this statement, so the input is on disk before
    // it is opened for reading.
    std::ofstream(io.path() / "in", std::ios::binary) << input;
    HANDLE in = Inheritable(io.path() / "in", false);
    // With files instead of pipes the child cannot stall on a full buffer, so waiting first and
    // reading afterwards works for output of any length.
    HANDLE out = Inheritable(io.path() / "out", true);
    HANDLE err = Inheritable(io.path() / "err", true);
    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& arg : args)
        commandLine += L" " + Quoted(Wide(arg));
    std::wstring block = EnvironmentBlock(env);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable data(). The environment
    // block is wide text and needs CREATE_UNICODE_ENVIRONMENT.
    const BOOL started = CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr,
                                        TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        block.data(), nullptr, &startup, &process);
    // The child holds its own inherited copies, so these can be closed whether or not it started.
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    if (!started)
        return result;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code))
        result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.out = Slurp(io.path() / "out");
    result.err = Slurp(io.path() / "err");
    return result;
}

}  // namespace

bool CliAvailable() {
    return std::filesystem::exists(PALTRUNE_CLI);
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    return Spawn(PALTRUNE_CLI, args, {}, input);
}

CliResult RunCliOnTerminal(const std::vector<std::string>&, const std::string&) {
    return {};
}

bool TerminalAvailable() {
    return false;
}

CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const Environment& env, const std::string& input) {
    return Spawn(program, args, env, input);
}

}  // namespace testing_support
