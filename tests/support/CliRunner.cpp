/*
 * Starts a program as a child process with its streams redirected, waits for it to end, and
 * returns its exit code and both outputs. The Run functions differ in what they hand the child as
 * stdin, stdout or environment, and Spawn does the rest. Output goes to files instead of pipes, so
 * the parent need not drain it while the child runs. Without PALTRUNE_CLI the Run functions start
 * nothing and return a default CliResult, with exitCode -1.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"

extern char** environ;

namespace testing_support {

#ifdef PALTRUNE_CLI
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace
#endif

bool CliAvailable() {
#ifdef PALTRUNE_CLI
    return std::filesystem::exists(PALTRUNE_CLI);
#else
    return false;
#endif
}

#ifdef PALTRUNE_CLI
namespace {

// Runs the program with stdin opened from stdinPath (flags stdinFlags); typed, when not empty, is
// written to terminal once the program runs.
CliResult Spawn(const std::string& program, const std::vector<std::string>& args,
                const Environment& env, const std::string& stdinPath, int stdinFlags, int terminal,
                const std::string& typed, const std::function<void(int)>& during = nullptr,
                const std::string& stdoutPath = {}) {
    CliResult result;
    TempDir io;
    const std::string out = (io.path() / "out").string(), err = (io.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), stdinFlags, 0);
    // With stdoutPath set, the file named out is never created, so the read at the end finds
    // nothing and result.out stays empty.
    posix_spawn_file_actions_addopen(&actions, 1,
                                     stdoutPath.empty() ? out.c_str() : stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child would otherwise inherit the master side of its own terminal; it should hold only
    // the slave, as stdin.
    if (terminal >= 0)
        posix_spawn_file_actions_addclose(&actions, terminal);
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // argv points into the strings of argvStore, so that vector must be complete first: growing it
    // later could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // The "=" belongs to the match: setting HOME drops "HOME=/root" but keeps "HOMEDIR=/x".
        for (const auto& [name, value] : env)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            envStore.push_back(entry);
    }
    for (const auto& [name, value] : env)
        envStore.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Nothing was started, so during is not called and exitCode stays -1 with both outputs empty.
    if (rc != 0)
        return result;
    if (terminal >= 0 && !typed.empty() &&
        write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        std::perror("typing on the terminal");
    // This comes before waitpid, so even a child that has already ended is not reaped yet and its
    // pid cannot have passed to another process.
    if (during)
        during(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status, so exitCode keeps its -1.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = Slurp(out);
    result.err = Slurp(err);
    return result;
}

}  // namespace
#endif

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
#ifdef PALTRUNE_CLI
    TempDir io;
    const std::string in = (io.path() / "in").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Spawn opens it as stdin.
    std::ofstream(in, std::ios::binary) << input;
    return Spawn(PALTRUNE_CLI, args, {}, in, O_RDONLY, -1, {});
#else
    (void)args;
    (void)input;
    return {};
#endif
}

CliResult RunCliDuring(const std::vector<std::string>& args,
                       const std::function<void(int)>& during) {
#ifdef PALTRUNE_CLI
    return Spawn(PALTRUNE_CLI, args, {}, "/dev/null", O_RDONLY, -1, {}, during);
#else
    (void)args;
    (void)during;
    return {};
#endif
}

CliResult RunCliWithStdout(const std::vector<std::string>& args, const std::string& stdoutPath) {
#ifdef PALTRUNE_CLI
    return Spawn(PALTRUNE_CLI, args, {}, "/dev/null", O_RDONLY, -1, {}, nullptr, stdoutPath);
#else
    (void)args;
    (void)stdoutPath;
    return {};
#endif
}

CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& input) {
#ifdef PALTRUNE_CLI
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            close(master);
        return {};
    }
    // ptsname returns a buffer that a later call may overwrite, hence the copy.
    const std::string slave = ptsname(master);
    // Held open here too, so what is typed waits in the terminal until the program reads it.
    const int held = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    CliResult result = Spawn(PALTRUNE_CLI, args, {}, slave, O_RDWR | O_NOCTTY, master, input);
    if (held >= 0)
        close(held);
    close(master);
    return result;
#else
    (void)args;
    (void)input;
    return {};
#endif
}

bool TerminalAvailable() {
    return true;
}

// The program's path comes from the caller, yet the call still depends on PALTRUNE_CLI, because
// Spawn is compiled only with it.
CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const Environment& env, const std::string& input) {
#ifdef PALTRUNE_CLI
    TempDir io;
    const std::string in = (io.path() / "in").string();
    std::ofstream(in, std::ios::binary) << input;
    return Spawn(program, args, env, in, O_RDONLY, -1, {});
#else
    (void)program;
    (void)args;
    (void)env;
    (void)input;
    return {};
#endif
}

}  // namespace testing_support
