#pragma once
// Runs the built paltrune-cli as a separate process and collects what it said.
#include <string>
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
// The same with stdin a pseudo-terminal on which input is typed, as a user at a terminal would.
CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& input);

}  // namespace testing_support
