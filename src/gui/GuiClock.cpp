/*
 * Supplies the real clock behind GuiClock: each timer it makes is a single-shot QTimer owned by
 * the returned object.
 */
#include "gui/GuiClock.h"

#include <QTimer>

namespace quorvel {

namespace {

class QtGuiTimer final : public GuiTimer {
 public:
  explicit QtGuiTimer(std::function<void()> expired) {
    timer_.setSingleShot(true);
    // The connection belongs to timer_ and is removed when the timer is destroyed. The callback is
    // moved into the lambda and runs on each timeout.
    QObject::connect(&timer_, &QTimer::timeout, [fn = std::move(expired)] { fn(); });
  }
  void Start(std::chrono::milliseconds interval) override { timer_.start(interval); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

class QtGuiClock final : public GuiClock {
 public:
  std::unique_ptr<GuiTimer> NewTimer(std::function<void()> expired) override {
    return std::make_unique<QtGuiTimer>(std::move(expired));
  }
};

}  // namespace

GuiClock& SystemGuiClock() {
  // A function-local static, created on the first call and shared by every caller for the rest of
  // the run.
  static QtGuiClock clock;
  return clock;
}

}  // namespace quorvel
