#include "platform/Interrupt.h"

#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t g_nInterrupted = 0;
}  // namespace

void NoteInterrupt() {
    g_nInterrupted = 1;
}

bool InterruptNoted() {
    return g_nInterrupted != 0;
}

void ClearInterrupt() {
    g_nInterrupted = 0;
}

}  // namespace platform
