/*
 * Checks both clocks behind the dialogs' timers: the manual one, whose Advance fires every due
 * timer in deadline order, and the system one, whose one-shot timers fire through the Qt event
 * loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "ManualGuiClock.h"
#include "gui/GuiClock.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Trace: Advance(60ms) fires b (due 50); a is then restarted, so it is due at 160 instead of 100,
// and c is stopped before its 70 ms deadline. At 159 ms only b has fired, and the last 1 ms fires
// a, which leaves no timer active.
TEST(ManualGuiClock, FiresDueTimersInDeadlineOrderAndHonoursRestartAndStop) {
  test::ManualGuiClock clock;
  std::vector<int> fired;
  auto a = clock.NewTimer([&] { fired.push_back(1); });
  auto b = clock.NewTimer([&] { fired.push_back(2); });
  auto c = clock.NewTimer([&] { fired.push_back(3); });
  a->Start(100ms);
  b->Start(50ms);
  c->Start(70ms);
  clock.Advance(60ms);
  a->Start(100ms);  // restarted: due at 160 ms now
  c->Stop();
  clock.Advance(99ms);
  EXPECT_EQ(fired, std::vector<int>({2}));
  clock.Advance(1ms);
  EXPECT_EQ(fired, std::vector<int>({2, 1}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(clock.ActiveTimers(), 0u);
}

TEST(SystemGuiClock, OneShotTimerFiresOnceThroughTheEventLoop) {
  int fired = 0;
  auto timer = SystemGuiClock().NewTimer([&] { ++fired; });
  timer->Start(1ms);
  EXPECT_TRUE(timer->IsActive());
  QElapsedTimer waited;
  waited.start();
  while (fired == 0 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The extra event processing after the first firing gives a repeat firing the chance to appear,
  // so fired == 1 shows that the timer fires only once.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->IsActive());
}

}  // namespace
}  // namespace quorvel
