#pragma once
// The one record that the user asked to stop (Ctrl-C, a closed terminal, a kill): a signal
// handler notes it, and long work and every change of files read it, so a change is finished or
// taken back whole instead of dying half-way.
namespace platform {

// Safe to call from a signal handler.
void NoteInterrupt();
bool InterruptNoted();
void ClearInterrupt();

}  // namespace platform
