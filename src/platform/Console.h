#pragma once
// Terminal and standard-stream queries for text mode and start-up.

namespace quorvel {

// Columns of the terminal on standard output (or standard input); 0 when unknown.
int ConsoleColumns();

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

// True when standard output cannot be written: the stream is in error or descriptor 1 is closed.
bool StandardOutputBroken();

// Text mode uses the streams the program was started with, so there is no console to create;
// kept as the one place that would prepare them. Returns 0 (ready).
int RedirectIOToConsole();

// Reads one answer line of up to 19 characters from standard input and discards it; end of input
// counts as an answer.
void WaitForReturn();

// Sounds the terminal bell when standard error is a terminal.
void RingBell();

// Turns terminal echo on standard input off for its lifetime and restores it after.
// Does nothing when standard input is not a terminal.
class EchoOff {
 public:
  EchoOff();
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  unsigned saved_lflag_ = 0;
};

}  // namespace quorvel
