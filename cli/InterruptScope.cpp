/*
 * Turns termination signals into a flag while an InterruptScope exists. The constructor saves and
 * replaces the handlers, the destructor puts them back, and running code polls Interrupted() to
 * stop where it can clean up.
 */
#include "cli/InterruptScope.h"

#include <csignal>
#include <iterator>

#ifndef _WIN32
#include <signal.h>
#endif

namespace cli {

namespace {

// A type that a signal handler may write without tearing.
volatile std::sig_atomic_t g_nInterrupted = 0;

extern "C" void NoteInterrupt(int) {
    g_nInterrupted = 1;
}

constexpr int kSignals[] = {SIGINT, SIGTERM
#ifndef _WIN32
                            ,
                            SIGHUP
#endif
};

#ifndef _WIN32
// Entry i belongs to kSignals[i]. A second live scope would save NoteInterrupt over the original
// handlers and lose them.
struct sigaction g_aPrevious[std::size(kSignals)];
#else
void (*g_aPrevious[std::size(kSignals)])(int);
#endif

}  // namespace

InterruptScope::InterruptScope() {
    // Cleared before the handlers go in, so a signal that arrives during set-up is not wiped out.
    g_nInterrupted = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
#ifndef _WIN32
        // No SA_RESTART: a read waiting for an answer on the terminal must give up.
        struct sigaction action {};
        action.sa_handler = NoteInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &g_aPrevious[i]);
#else
        g_aPrevious[i] = std::signal(kSignals[i], NoteInterrupt);
#endif
    }
}

InterruptScope::~InterruptScope() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
#ifndef _WIN32
        sigaction(kSignals[i], &g_aPrevious[i], nullptr);
#else
        std::signal(kSignals[i], g_aPrevious[i]);
#endif
    }
}

bool InterruptScope::Interrupted() {
    return g_nInterrupted != 0;
}

}  // namespace cli
