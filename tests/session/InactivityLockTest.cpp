// The shared inactivity lock: the two-minute deadline on an injected clock, the restart after an
// action, and the master password it demands (through a prompt or a front end) before unlocking.
#include "session/InactivityLock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "messages/ResultCodes.h"
#include "session/FrontEnd.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::MessageRecorder;

struct Clock {
  std::int64_t now = 5000;
  LockClock fn() {
    return [this] { return now; };
  }
};

TEST(InactivityLock, LocksAtTwoMinutesAfterTheLastAction) {
  Clock c;
  InactivityLock lock(c.fn());
  c.now += kLockMilliseconds - 1;
  EXPECT_FALSE(lock.CheckLocked());
  lock.Restart();
  c.now += kLockMilliseconds - 1;
  EXPECT_FALSE(lock.CheckLocked());
  c.now += 1;
  EXPECT_TRUE(lock.CheckLocked());
  // The flag stays until an unlock or a restart, whatever the clock says.
  c.now -= kLockMilliseconds;
  EXPECT_TRUE(lock.CheckLocked());
  lock.Restart();
  EXPECT_FALSE(lock.Locked());
}

TEST(InactivityLock, DemandsTheMasterPassword) {
  const SecretString master("master");
  struct Case {
    const char* name;
    std::deque<std::string> typed;  // "QUIT" quits
    int attempts;
    int result;
    const char* messages;
  } cases[] = {
      {"match", {"master"}, 3, kUnlockOk, ""},
      {"match after a miss", {"x", "master"}, 3, kUnlockOk, " oops... try again !"},
      {"three misses", {"x", "y", "z", "master"}, 3, kUnlockFailed,
       " oops... try again !\n---\n oops... try again !\n---\n oops... try again !\n---\n are we having a bad day?"},
      {"one attempt", {"x", "master"}, 1, kUnlockFailed, "oops... try again !"},
      {"quit", {"x", "QUIT"}, 3, kEndProgram, " oops... try again !"},
  };
  for (auto& c : cases) {
    MessageRecorder rec;
    Clock clock;
    InactivityLock lock(clock.fn());
    clock.now += kLockMilliseconds;
    ASSERT_TRUE(lock.CheckLocked());
    int asked = 0;
    auto ask = [&](SecretString& out) {
      ++asked;
      std::string next = c.typed.front();
      c.typed.pop_front();
      if (next == "QUIT") return kEndProgram;
      out = next;
      return kResultOk;
    };
    EXPECT_EQ(lock.Unlock(ask, master, c.attempts), c.result) << c.name;
    EXPECT_EQ(rec.Transcript(), c.messages) << c.name;
    EXPECT_EQ(lock.Locked(), c.result != kUnlockOk) << c.name;
  }
}

// An open lock asks nothing; a locked one asks through the front end's prompt.
class PromptOnly final : public FrontEnd {
 public:
  int Start(const FrontEndOptions&) override { return 0; }
  void Stop() override {}
  void Attach(RunSession&) override {}
  void Detach() override {}
  int RunMainLoop() override { return kResultOk; }
  int AskMasterPassword(SecretString& out) override {
    ++asked;
    out = "master";
    return kResultOk;
  }
  int AskNewMasterPassword() override { return kEndProgram; }
  FileDialogHook FileDialog() override { return {}; }
  MessageSink* Messages() override { return nullptr; }
  bool NamesChosenFiles() const override { return false; }
  int asked = 0;
};

TEST(InactivityLock, AsksThroughTheFrontEnd) {
  Clock c;
  InactivityLock lock(c.fn());
  PromptOnly front;
  const SecretString master("master");
  EXPECT_EQ(lock.Unlock(front, master, 3), kUnlockOk);
  EXPECT_EQ(front.asked, 0);
  c.now += kLockMilliseconds;
  lock.CheckLocked();
  EXPECT_EQ(lock.Unlock(front, master, 3), kUnlockOk);
  EXPECT_EQ(front.asked, 1);
  EXPECT_FALSE(lock.Locked());
}

}  // namespace
}  // namespace quorvel
