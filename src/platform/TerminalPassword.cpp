#include "platform/TerminalPassword.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/Console.h"
#include "platform/StopSignals.h"

namespace quorvel {

bool ReadPasswordFromTerminal(const char* prompt, SecretString& out) {
  out.clear();
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (write(fd, prompt, std::strlen(prompt)) < 0) {
    close(fd);
    return false;
  }
  struct termios saved {};
  bool echoOff = tcgetattr(fd, &saved) == 0;
  if (echoOff) {
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    echoOff = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
  }
  // Read byte by byte so nothing past the line stays in a buffer that is not wiped.
  SecureBytes line;
  bool gotLine = false;
  char c = 0;
  bool stopped = false;
  while (line.size() < 4096) {
    // Ctrl-C or a closed terminal ends the entry (the run then ends as Quit does).
    if (!WaitForInput(fd)) {
      stopped = true;
      break;
    }
    ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (c == '\n') {
      gotLine = true;
      break;
    }
    line.push_back(static_cast<unsigned char>(c));
  }
  if (echoOff) tcsetattr(fd, TCSAFLUSH, &saved);
  if (write(fd, "\n", 1) < 0) {
    // Nothing to do: the prompt's line end is cosmetic.
  }
  close(fd);
  SecureWipe(&c, 1);
  if (stopped) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  out.assign(std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
  return gotLine || !line.empty();
}

bool ReadSecretLine(int fd, std::size_t keep, SecretString& out, const char* prompt) {
  out.clear();
  const bool terminal = IsTerminal(fd);
  if (terminal && prompt != nullptr) {
    if (write(STDERR_FILENO, prompt, std::strlen(prompt)) < 0) {
      // The prompt is a courtesy; the line is read all the same.
    }
  }
  SecureBytes line;
  bool stopped = false;
  {
    // Echo stays off only while the line is typed; an early end restores it on the way out.
    std::optional<EchoOff> quiet;
    if (terminal && fd == STDIN_FILENO) quiet.emplace();
    unsigned char c = 0;
    for (;;) {
      if (!WaitForInput(fd)) {
        stopped = true;
        break;
      }
      const ssize_t n = read(fd, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      if (line.size() <= keep) line.push_back(c);
    }
    SecureWipe(&c, 1);
  }
  if (terminal && write(STDERR_FILENO, "\n", 1) < 0) {
    // Cosmetic line end after the hidden entry.
  }
  if (stopped) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > keep) line.resize(keep);
  out.assign(std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
  return true;
}

}  // namespace quorvel
