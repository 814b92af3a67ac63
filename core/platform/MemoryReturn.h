#pragma once
// Freed pixel buffers go back to the system instead of staying in the heap: a wizard run over a
// large photograph would otherwise leave the process a hundred megabytes larger for good.

namespace platform {

// Once at start-up, before any thread: every block of a megabyte or more is mapped on its own
// (and unmapped when freed, whatever sizes came before), and the decoding threads share a few
// heaps rather than keeping one each. Nothing where the C library offers no such control.
void ReturnLargeBuffersToSystem();
// After large work ends: the free memory at the top of each heap goes back too.
void TrimFreedMemory();

}  // namespace platform
