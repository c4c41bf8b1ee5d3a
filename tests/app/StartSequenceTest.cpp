// The start sequence over fake steps: the order of the steps, when the backups rotate, the brief
// lookup, the fallback search in the current folder, and the retry limit ending the run through
// the usual scratch handling and shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/RunContexts.h"
#include "app/StartSequence.h"
#include "dbfile/Database.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

using test::MessageRecorder;

// A front end whose main loop logs itself ("menu" in text mode, "dialog" in GUI mode).
class FakeFront final : public FrontEnd {
 public:
  // calls_ refers to the Trace's vector, so the Trace must outlive this front end.
  FakeFront(std::vector<std::string>& calls, const char* name, int loop) : calls_(calls), name_(name), loop_(loop) {}
  int Start(const FrontEndOptions&) override {
    calls_.push_back("start");
    return 0;
  }
  void Stop() override { calls_.push_back("stop"); }
  void Attach(RunSession&) override {}
  void Detach() override {}
  // The returned value stands in for the main loop's result and decides rotation versus dropping
  // the scratch copy.
  int RunMainLoop() override {
    calls_.push_back(name_);
    return loop_;
  }
  // The fake never supplies a password; both prompts end the program.
  int AskMasterPassword(SecretString&) override { return kEndProgram; }
  int AskNewMasterPassword() override { return kEndProgram; }
  FileDialogHook FileDialog() override { return {}; }
  MessageSink* Messages() override { return nullptr; }
  bool NamesChosenFiles() const override { return false; }

 private:
  std::vector<std::string>& calls_;
  const char* name_;
  int loop_;
};

struct Trace {
  std::vector<std::string> calls;
  // Declared after `calls`, so it is destroyed before the vector its FakeFront refers to.
  std::unique_ptr<FakeFront> front;
  // Each call is followed by one space, so every expected trace string ends in a space.
  std::string text() const {
    std::string s;
    for (const auto& c : calls) s += c + " ";
    return s;
  }
};

// Every step logging itself; the open returns `open`.
StartSteps FakeSteps(Trace& t, int discover, int open, bool saveFailed = false) {
  // `discover` picks the path after discovery, `open` is the open result, and only the exact name
  // "Bank" finds a secret, "hunter2".
  StartSteps s;
  s.resetTables = [&t](Program&) { t.calls.push_back("reset"); };
  s.freeTables = [&t](Program&) { t.calls.push_back("free"); };
  s.discoverDatabase = [&t, discover](Program&) {
    t.calls.push_back("discover");
    return discover;
  };
  s.useFallbackDatabase = [&t](Program&, const std::string& path) {
    // Only the part after the last '/' is logged; with no '/' rfind gives npos, npos + 1 wraps to
    // 0, and the whole path is kept.
    t.calls.push_back("fallback:" + path.substr(path.rfind('/') + 1));
  };
  s.readDatabaseTimes = [&t](Program&) {
    t.calls.push_back("times");
    return true;
  };
  s.initBigNumbers = [&t](Program&) {
    t.calls.push_back("gmp");
    return true;
  };
  s.releaseBigNumbers = [&t](Program&) { t.calls.push_back("ungmp"); };
  s.loadPreKeys = [&t](Program&) { t.calls.push_back("prekeys"); };
  s.openDatabase = [&t, open](Program& prog) {
    // Logs the -w master password as it stands at open time; an empty one shows as "open:".
    t.calls.push_back("open:" + std::string(prog.args.masterPassword.view()));
    return open;
  };
  s.findSecretPassword = [&t](Program&, std::string_view name, SecretString& pw) {
    t.calls.push_back("find:" + std::string(name));
    if (name != "Bank") return false;
    pw.assign("hunter2");
    return true;
  };
  s.saveFailed = [saveFailed](const Program&) { return saveFailed; };
  s.rotateBackups = [&t](Program&) { t.calls.push_back("rotate"); };
  s.discardUnchangedScratch = [&t](Program&) { t.calls.push_back("drop"); };
  return s;
}

// A program over the fake steps; the main loop returns `loop`.
Program FakeProgram(Trace& t, RunMode mode, int discover, int open, int loop, bool saveFailed = false) {
  // A brief run gets no front end, although the FakeFront is still created and owned by the Trace.
  Program p;
  std::snprintf(p.productName, sizeof p.productName, "My Vaultrix");
  p.mode = mode;
  p.steps = FakeSteps(t, discover, open, saveFailed);
  t.front = std::make_unique<FakeFront>(t.calls, mode == RunMode::Gui ? "dialog" : "menu", loop);
  if (mode != RunMode::Brief) p.frontEnd = t.front.get();
  return p;
}

// Steps whose open runs into the master-password retry limit, over the real run contexts.
StartSteps RetryLimitSteps(Trace& t) {
  // Reset and free call the real PrepareRunContexts and ReleaseRunContexts, so p.data exists by
  // the time the open step marks the retries as exhausted.
  StartSteps s = FakeSteps(t, kDiscoveryOk, kEndProgram);
  s.resetTables = [&t](Program& p) {
    t.calls.push_back("reset");
    PrepareRunContexts(p);
  };
  s.freeTables = [&t](Program& p) {
    t.calls.push_back("free");
    ReleaseRunContexts(p);
  };
  s.openDatabase = [&t](Program& p) {
    t.calls.push_back("open");
    // Depends on the reset step having run PrepareRunContexts earlier in the sequence.
    p.data->database.retriesExhausted = true;
    return kEndProgram;
  };
  return s;
}

TEST(StartSequence, StepOrderAndBackupRotation) {
  struct Case {
    const char* name;
    RunMode mode;
    int discover, open, loop;
    bool saveFailed;
    const char* trace;
    // Only the brief cases expect a non-zero exit code.
    int exit = 0;
  } cases[] = {
      {"text run", RunMode::Text, kDiscoveryOk, kResultOk, kResultOk, false,
       "reset discover times gmp prekeys open:pw menu rotate ungmp free "},
      {"gui run", RunMode::Gui, kDiscoveryOk, kResultOk, 8, false,
       "reset discover times gmp prekeys open:pw dialog rotate ungmp free "},
      {"end result skips rotation", RunMode::Text, kDiscoveryOk, kResultOk, kEndProgram, false,
       "reset discover times gmp prekeys open:pw menu drop ungmp free "},
      {"failed save skips rotation", RunMode::Gui, kDiscoveryOk, kResultOk, kResultOk, true,
       "reset discover times gmp prekeys open:pw dialog ungmp free "},
      {"open failed", RunMode::Text, kDiscoveryOk, 8, kResultOk, false,
       "reset discover times gmp prekeys open:pw drop ungmp free "},
      {"nothing found", RunMode::Text, kDiscoveryStop, kResultOk, kResultOk, false, "reset discover free "},
      // A brief run tells a calling script how it ended: 0 only with a password printed.
      {"brief unknown name", RunMode::Brief, kDiscoveryOk, kResultOk, 0, false,
       "reset discover times gmp prekeys open:pw find:Nope drop ungmp free ", kBriefExitUnknownName},
      {"brief without a master password", RunMode::Brief, kDiscoveryOk, kEndProgram, 0, false,
       "reset discover times gmp prekeys open:pw drop ungmp free ", kBriefExitNoMasterPassword},
      {"brief beside another run", RunMode::Brief, kDiscoveryStop, kResultOk, 0, false, "reset discover free ",
       kBriefExitAlreadyOpen},
      {"brief with an unreadable database", RunMode::Brief, kDiscoveryOk, kResultFailed, 0, false,
       "reset discover times gmp prekeys open:pw drop ungmp free ", kBriefExitNoDatabase},
  };
  for (const auto& c : cases) {
    MessageRecorder rec;
    Trace t;
    Program p = FakeProgram(t, c.mode, c.discover, c.open, c.loop, c.saveFailed);
    p.args.masterPassword.assign("pw");
    // "Nope" is never found, which produces the unknown-name exit in the brief case.
    p.args.systemName = "Nope";
    // A rotation happens only after a loop result other than kEndProgram and no failed save, so 8
    // still rotates; an end result or a failed open drops the unchanged scratch copy instead, and
    // stopped discovery goes straight to free.
    EXPECT_EQ(RunStartSequence(p), c.exit) << c.name;
    EXPECT_EQ(t.text(), c.trace) << c.name;
    // Checked for every case, including those that stop before any open is attempted.
    EXPECT_TRUE(p.args.masterPassword.empty()) << c.name;  // the -w password serves one open only
  }
}

TEST(StartSequence, StepFailuresAreReported) {
  MessageRecorder rec;
  Trace t;
  Program p = FakeProgram(t, RunMode::Text, kDiscoveryOk, kResultOk, kResultOk);
  // Failing times abort before the big-number setup, so neither "gmp" nor "ungmp" appears in the
  // trace.
  p.steps.readDatabaseTimes = [](Program&) { return false; };
  RunStartSequence(p);
  EXPECT_EQ(rec.Transcript(), "GetFileTime2 failed!\nAborting My Vaultrix...");
  EXPECT_EQ(t.text(), "reset discover free ");

  MessageRecorder rec2;
  Trace t2;
  Program q = FakeProgram(t2, RunMode::Text, kDiscoveryOk, kResultOk, kResultOk);
  // When the big-number setup fails, no release step runs, only free.
  q.steps.initBigNumbers = [](Program&) { return false; };
  RunStartSequence(q);
  EXPECT_EQ(rec2.Transcript(), "Could not initialize gmp resources.");
  EXPECT_EQ(t2.text(), "reset discover times free ");
}

// BriefLookup writes the password and a newline to `out` and matches names case-sensitively;
// "bank" returns kEndProgram and writes nothing, so the file holds one line.
TEST(BriefLookup, PrintsThePasswordOfTheExactName) {
  Trace t;
  Program p = FakeProgram(t, RunMode::Brief, kDiscoveryOk, kResultOk, 0);
  test::TempDir dir;
  std::string outPath = dir.str() + "/out";
  std::FILE* out = std::fopen(outPath.c_str(), "w");
  ASSERT_NE(out, nullptr);
  p.args.systemName = "Bank";
  EXPECT_EQ(BriefLookup(p, out), kResultOk);
  p.args.systemName = "bank";
  EXPECT_EQ(BriefLookup(p, out), kEndProgram);
  std::fclose(out);
  EXPECT_EQ(test::ReadFileBytes(outPath), "hunter2\n");
}

// Runs the fallback search with the current folder set to `dir`.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& dir) {
    // If getcwd fails, saved_ stays empty and the destructor leaves the current folder as it is.
    if (getcwd(saved_, sizeof saved_) == nullptr) saved_[0] = '\0';
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  }
  ~CurrentFolder() {
    if (saved_[0] != '\0' && chdir(saved_) != 0) ADD_FAILURE() << "chdir back";
  }

 private:
  // Longer paths make getcwd fail, which falls back to the empty case.
  char saved_[4096];
};

TEST(StartSequence, FallbackSearchInTheCurrentFolder) {
  test::TempDir dir;
  {
    MessageRecorder rec;
    Trace t;
    // kDiscoveryNotFound starts the search in the current folder for a file named PASSWD; with
    // none there, the run aborts after reset and discover.
    Program p = FakeProgram(t, RunMode::Text, kDiscoveryNotFound, kResultOk, kEndProgram);
    CurrentFolder here(dir.str());
    RunStartSequence(p);
    EXPECT_EQ(rec.Transcript(),
              "My Vaultrix will now attempt to find the missing file in other places...\n---\n"
              "My Vaultrix was unable to find a Secret Database File\nAborting...");
    EXPECT_EQ(t.text(), "reset discover free ");
  }
  // An empty file is enough, because the open step is fake and never reads it.
  test::WriteFileBytes(dir.path() / "PASSWD", "");
  {
    MessageRecorder rec;
    Trace t;
    Program p = FakeProgram(t, RunMode::Text, kDiscoveryNotFound, kResultOk, kEndProgram);
    CurrentFolder here(dir.str());
    RunStartSequence(p);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The message carries the absolute path of the current folder, read back from the system,
    // followed by "/PASSWD.".
    EXPECT_TRUE(rec.Saw(std::string("My Vaultrix found the following file and will now try to read it:\n") + cwd +
                        "/PASSWD."))
        << rec.Transcript();
    // "open:" is empty here because no -w password was set.
    EXPECT_EQ(t.text(), "reset discover fallback:PASSWD times gmp prekeys open: menu drop ungmp free ");
  }
}

// The retry limit no longer ends the process on the spot: the run drops the untouched scratch
// copy, frees its state, stops the front end and leaves with the retry-limit exit code.
TEST(StartSequence, RetryLimitEndsTheRunThroughShutdown) {
  {
    MessageRecorder rec;
    Trace t;
    // The steps are replaced right away; FakeProgram is used here only for the mode and the front
    // end.
    Program p = FakeProgram(t, RunMode::Text, kDiscoveryOk, kEndProgram, kResultOk);
    p.steps = RetryLimitSteps(t);
    EXPECT_EQ(RunStartSequence(p), kExitPasswordRetries);
    EXPECT_TRUE(p.endedOnRetryLimit);
    EXPECT_EQ(t.text(), "reset discover times gmp prekeys open drop ungmp free ");
    // Releasing the run contexts leaves no run behind.
    EXPECT_EQ(p.run, nullptr);
  }
  MessageRecorder rec;
  Trace t;
  // RetryLimitSteps(t) captures the same Trace, so "start" and "stop" from the front end bracket
  // the step trace in a single list.
  t.front = std::make_unique<FakeFront>(t.calls, "menu", kResultOk);
  char arg0[] = "quorvel";
  char arg1[] = "-t";
  char* argv[] = {arg0, arg1, nullptr};
  // "-t" selects the text front end passed in FrontEnds.
  EXPECT_EQ(RunQuorvel(ParseCommandLine(2, argv), argv[0], FrontEnds{.text = t.front.get()}, RetryLimitSteps(t)),
            kExitPasswordRetries);
  EXPECT_EQ(t.text(), "start reset discover times gmp prekeys open drop ungmp free stop ");
}

}  // namespace
}  // namespace quorvel
