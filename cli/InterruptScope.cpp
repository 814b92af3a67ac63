/*
 * Replaces the handlers of the terminating signals for the life of an object and puts the old ones
 * back afterwards. The handler only sets a note in the platform layer, which Interrupted reads, so
 * running code decides where to stop.
 */
#include "cli/InterruptScope.h"

#include <csignal>
#include <iterator>

#include "platform/Interrupt.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace cli {

namespace {

// Kept to a single call, because little is allowed inside a signal handler.
extern "C" void OnInterrupt(int) {
    platform::NoteInterrupt();
}

constexpr int kSignals[] = {SIGINT, SIGTERM
#ifndef _WIN32
                            ,
                            SIGHUP
#endif
};

#ifndef _WIN32
// Holds the previous handler of each signal at the same index as in kSignals.
struct sigaction g_previous[std::size(kSignals)];
#else
void (*g_previous[std::size(kSignals)])(int);
#endif

}  // namespace

InterruptScope::InterruptScope() {
    // Cleared before the handlers go in; afterwards it could wipe out a signal that had just
    // arrived.
    platform::ClearInterrupt();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
#ifndef _WIN32
        // No SA_RESTART: a read waiting for an answer on the terminal must give up.
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &g_previous[i]);
#else
        g_previous[i] = std::signal(kSignals[i], OnInterrupt);
#endif
    }
}

InterruptScope::~InterruptScope() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
#ifndef _WIN32
        sigaction(kSignals[i], &g_previous[i], nullptr);
#else
        std::signal(kSignals[i], g_previous[i]);
#endif
    }
}

bool InterruptScope::Interrupted() {
    return platform::InterruptNoted();
}

}  // namespace cli
