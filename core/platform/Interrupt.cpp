/*
 * Keeps one process-wide flag, of the type a signal handler may write, set until it is cleared.
 */
#include "platform/Interrupt.h"

#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t g_interrupted = 0;
}  // namespace

void NoteInterrupt() {
    g_interrupted = 1;
}

bool InterruptNoted() {
    return g_interrupted != 0;
}

void ClearInterrupt() {
    g_interrupted = 0;
}

}  // namespace platform
