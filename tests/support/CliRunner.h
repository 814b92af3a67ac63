#pragma once
// Runs the built paltrune-cli as a separate process and collects what it said.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct CliResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Whether the test binary knows where paltrune-cli is.
bool CliAvailable();
// Runs paltrune-cli with args (no shell involved); stdin is empty input, not a terminal.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {});
// The same, calling during(pid) once the program runs and waiting for it to end afterwards: a test
// signals it at a point it chooses.
CliResult RunCliDuring(const std::vector<std::string>& args,
                       const std::function<void(int)>& during);
#ifndef _WIN32
// The same with stdout opened from stdoutPath (say /dev/full), as a shell's "> PATH" would; out is
// then empty.
CliResult RunCliWithStdout(const std::vector<std::string>& args, const std::string& stdoutPath);
#endif
// The same with stdin a pseudo-terminal on which input is typed, as a user at a terminal would.
CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& input);
// Whether RunCliOnTerminal can give the program a terminal here (not on Windows).
bool TerminalAvailable();

// Variables set for the program, on top of this process's environment.
using Environment = std::vector<std::pair<std::string, std::string>>;
// Runs another copy of the program (program: its path) with args and env; stdin as for RunCli.
CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const Environment& env, const std::string& input = {});

}  // namespace testing_support
