#pragma once
// Terminal queries and echo control for text mode.

namespace quorvel {

// Columns of the terminal on standard output (or standard input); 0 when unknown.
int ConsoleColumns();

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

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
