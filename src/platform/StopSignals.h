#pragma once
// SIGINT, SIGTERM and SIGHUP end a text or brief run the way Quit does. The handler only records
// the signal; the run acts on it where that is safe: while it waits for input (WaitForInput) and
// at the points that call ActOnStopSignal. The action itself (restore the terminal, drop an
// untouched scratch copy, wipe the secrets, end the process) belongs to start-up.
#include <functional>

namespace quorvel {

// Handlers without SA_RESTART, so that a read blocked on the terminal returns.
void InstallStopSignals();
// Default dispositions again; a signal recorded but not yet acted on stays recorded.
void RestoreStopSignals();

// The recorded signal, or 0.
int PendingStopSignal();
// Forgets a recorded signal (tests).
void ClearStopSignal();

// What the run does with a recorded signal; it is expected not to return. Empty: nothing.
void SetStopAction(std::function<void(int signal)> action);
// Runs the stop action when a signal is recorded and an action is set. Returns when there is
// nothing to do (or the action returned).
void ActOnStopSignal();

// Ends the process by `signal` with its default disposition, so the parent sees how it ended.
[[noreturn]] void EndBySignal(int signal);

// Waits until `fd` has input (or end of input) without losing a signal that arrives just before
// the wait. False when a stop signal is recorded.
bool WaitForInput(int fd);

}  // namespace quorvel
