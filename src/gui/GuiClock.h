#pragma once
// Timers of the windows (the inactivity lock, the display dialog's auto-close, the clipboard
// clear) come from a clock object, so that tests move time forward by hand instead of waiting.
// The run uses SystemGuiClock(): QTimer on the GUI thread.
#include <chrono>
#include <functional>
#include <memory>

namespace quorvel {

// A one-shot timer. Start() (re)arms it; the expiry callback runs once on the GUI thread unless
// Stop() comes first. Destroying the timer stops it.
class GuiTimer {
 public:
  virtual ~GuiTimer() = default;
  virtual void Start(std::chrono::milliseconds interval) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
};

class GuiClock {
 public:
  virtual ~GuiClock() = default;
  // A stopped timer that calls `expired` when it runs out. The caller owns it.
  virtual std::unique_ptr<GuiTimer> NewTimer(std::function<void()> expired) = 0;
};

// QTimer-based clock of a real run.
GuiClock& SystemGuiClock();

}  // namespace quorvel
