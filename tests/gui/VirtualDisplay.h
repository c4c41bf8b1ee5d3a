#pragma once
// The end-to-end test's tools: an Xvfb display of its own, the built program started on it as a
// separate process, and xdotool to find the real windows and type and click into them. Every
// process is started here and stopped by its process id.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::test {

// A process started with posix_spawn; standard output and error go to files.
class Spawned {
 public:
  Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& outFile,
          const std::string& errFile, int keepFd = -1);
  ~Spawned();  // stops the process (SIGTERM, then SIGKILL) if it still runs
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

  pid_t pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // Waits for the end: the exit code, -1 when killed by a signal, -2 when still running at the
  // deadline.
  int Wait(std::chrono::milliseconds limit);
  bool Running();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

class VirtualDisplay {
 public:
  VirtualDisplay();  // starts Xvfb on a free display number; check Ok()
  bool Ok() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N"

  // Runs xdotool with these arguments on this display; its standard output (trailing blank cut).
  std::string Xdo(const std::string& args, int* exitCode = nullptr) const;
  // The id of the visible window whose title is exactly `title`, waiting up to `limit`; empty when
  // none appeared.
  std::string WaitForWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // Whether a visible window with exactly this title is up now.
  bool HasWindow(const std::string& title) const;
  // Gives the window the keyboard, then types `text` / presses keys ("Return", "alt+x").
  void Focus(const std::string& window) const;
  void Type(const std::string& text) const;
  void Keys(const std::string& keys) const;
  // Saves a picture of the whole screen (tools/GrabScreen.cpp).
  bool Photograph(const std::string& pngFile) const;

 private:
  std::unique_ptr<Spawned> server_;
  std::string name_;
};

}  // namespace quorvel::test
