#pragma once
// Lets a command finish its clean-up when it is interrupted (Ctrl-C, a closed terminal, a kill)
// instead of dying with half its work on disk.
namespace cli {

// While an object lives, SIGINT, SIGTERM and SIGHUP only note the interrupt
// (platform::NoteInterrupt), which every change of files and every long loop reads; a blocking
// read of the terminal returns early (its answer then counts as No). The previous handlers come
// back when it goes. One object, made by main for every command.
class InterruptScope {
  public:
    InterruptScope();
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

    // Whether one of the signals came since the object was made.
    static bool Interrupted();
};

}  // namespace cli
