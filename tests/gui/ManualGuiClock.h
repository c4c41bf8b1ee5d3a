#pragma once
// A clock for tests: time stands still until Advance() moves it, and timers that run out on the
// way fire in order of their deadlines.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "gui/GuiClock.h"

namespace quorvel::test {

class ManualGuiClock final : public GuiClock {
 public:
  std::unique_ptr<GuiTimer> NewTimer(std::function<void()> expired) override {
    return std::make_unique<Timer>(*this, std::move(expired));
  }

  // Moves time forward by `step`, firing every timer whose deadline is reached.
  void Advance(std::chrono::milliseconds step) {
    const std::chrono::milliseconds end = now_ + step;
    for (;;) {
      Timer* next = nullptr;
      for (Timer* t : timers_) {
        if (t->active_ && t->deadline_ <= end && (next == nullptr || t->deadline_ < next->deadline_)) next = t;
      }
      if (next == nullptr) break;
      now_ = next->deadline_;
      next->active_ = false;
      next->expired_();
    }
    now_ = end;
  }

  std::size_t ActiveTimers() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return t->active_; }));
  }

 private:
  class Timer final : public GuiTimer {
   public:
    Timer(ManualGuiClock& clock, std::function<void()> expired) : clock_(clock), expired_(std::move(expired)) {
      clock_.timers_.push_back(this);
    }
    ~Timer() override { std::erase(clock_.timers_, this); }
    void Start(std::chrono::milliseconds interval) override {
      deadline_ = clock_.now_ + interval;
      active_ = true;
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

    ManualGuiClock& clock_;
    std::function<void()> expired_;
    std::chrono::milliseconds deadline_{0};
    bool active_ = false;
  };

  std::chrono::milliseconds now_{0};
  std::vector<Timer*> timers_;
};

}  // namespace quorvel::test
