#include "platform/Console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "platform/SecureMemory.h"

namespace quorvel {

namespace {

constexpr int kReturnLineLength = 19;

}  // namespace

int ConsoleColumns() {
  struct winsize ws {};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  }
  return 0;
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool StandardOutputBroken() { return std::ferror(stdout) != 0 || fcntl(STDOUT_FILENO, F_GETFL) == -1; }

int RedirectIOToConsole() { return 0; }

void WaitForReturn() {
  // Straight from the descriptor, a byte at a time: stdio would read ahead into a buffer of its own
  // and keep, unwiped, whatever follows on standard input.
  char c = 0;
  for (int taken = 0; taken < kReturnLineLength; ++taken) {
    if (read(STDIN_FILENO, &c, 1) != 1 || c == '\n') break;
  }
  SecureWipe(&c, 1);
}

void RingBell() {
  if (!IsTerminal(STDERR_FILENO)) return;
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

EchoOff::EchoOff() {
  struct termios t {};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &t) != 0) return;
  saved_lflag_ = t.c_lflag;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &t) == 0;
}

EchoOff::~EchoOff() {
  if (!active_) return;
  struct termios t {};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_lflag = saved_lflag_;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &t);
}

}  // namespace quorvel
