// Crash campaign: the program is killed with SIGKILL at random moments of save loops, end-of-run
// rotations, writes to another file, merges and syncs with a folder share; after every kill the
// next start must come up (recovering the scratch file or opening the newest copy) with every
// secret the killed run reported saved. A second case fills the disk: a small tmpfs in a private
// mount namespace.
// The ctest run uses a modest number of kills; scripts/crash-campaign.sh runs the full campaign
// (QUORVEL_CRASH_KILLS=1000).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dbfile/Database.h"
#include "dbfile/LineWriter.h"
#include "settings/SessionData.h"
#include "settings/SettingsFile.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"
#include "support/Launcher.h"
#include "support/TempDir.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kPassword = "crash pw";

struct Session : SessionData {
  DatabaseSession& session = database;
  DatabaseOptions& options = dbOptions;
  Session() {
    masterPassword = kPassword;
    database.enterMasterPassword = [](SecretString& out) {
      out = kPassword;
      return kResultOk;
    };
  }
};

void AddRecord(SecretTable& t, const std::string& name, const std::string& password) {
  const std::tm tag = ParseTag("06-01-2024  10:00:00");
  const std::int32_t r = AddEmptyRecord(t);
  t.SysName[r] = std::make_unique<SecretString>(name);
  t.SysLocation[r] = std::make_unique<SecretString>("https://example.org/" + name);
  t.SysUN[r] = std::make_unique<SecretString>("user");
  t.SysPW[r] = std::make_unique<SecretString>(password);
  t.SysPWdat[r] = std::make_unique<SecretString>("06-01-2024  10:00:00");
  FieldTags& tags = *t.SysTags[r];
  tags.name = tags.location = tags.user = tags.password = tags.record = tag;
  tags.live = 1;
  t.ExData[r] = NewAuxList(tag);
}

// A database of `n` secrets named prefix0 … at hash cycles 1 (the campaign runs thousands of
// starts), written to `path`.
bool WriteDatabaseFile(const std::string& path, const std::string& prefix, int n) {
  Session s;
  s.options.hashCycles = 1;
  ReserveTable(s.table, n + kCapacityHeadroom);
  for (int i = 0; i < n; ++i) AddRecord(s.table, prefix + std::to_string(i), "p" + std::to_string(i));
  SortAndMergeTable(s.table);
  LineWriter out;
  return out.Open(path, LineWriter::Mode::Replace) && WriteDatabase(s.session, out) == kResultOk && out.Finish();
}

bool MakeVault(const std::string& base, int records) {
  const std::string data = base + "/passwdData";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
  if (!WriteDatabaseFile(data + "/PASSWD_0", "seed", records)) return false;
  SettingsState settings;
  settings.local.Append(data + "/PASSWD_0", "06-01-2024  10:00:00");
  return WriteLocalSettings(data + "/PasswdSettings.ini", settings) == kSettingsWriteOk;
}

// The names in the newest listed copy, read as the program reads them. False when it does not
// open.
bool NewestCopyNames(const std::string& base, std::set<std::string>& names) {
  SettingsState settings;
  if (ReadSettings(base + "/passwdData/PasswdSettings.ini", kSettingsKindLocal, settings) != kSettingsOk ||
      settings.local.Count() == 0) {
    return false;
  }
  Session s;
  if (OpenDatabase(s.session, settings.local.BackupFileName.back()) != kResultOk) return false;
  for (std::int32_t r = 1; r <= s.table.count; ++r) {
    if (s.table.IsLive(r)) names.insert(std::string(s.table.SysName[r]->view()));
  }
  return true;
}

struct RunResult {
  std::string out;
  bool killed = false;
  bool exited = false;
  int exitCode = -1;
};

// Starts the program in text mode on `base` with `answers` on its standard input; kills it
// with SIGKILL after `killAfter` unless it ends first (killAfter < 0: never, up to a minute).
RunResult RunProgram(const std::string& base, const TempDir& dir, const std::string& answers,
                     std::chrono::microseconds killAfter) {
  RunResult r;
  // The answers must fit the pipe (64 KiB); closing it makes a program that runs out of answers end.
  RunningQuorvel run(dir, {.args = {"-t", "-x", base}, .stdinText = answers});
  if (!run.started()) return r;
  run.CloseInput();
  const auto start = std::chrono::steady_clock::now();
  run.ReadUntilEnd(start + (killAfter.count() >= 0 ? killAfter : std::chrono::microseconds(60'000'000)));
  run.Signal(SIGKILL);
  const int status = run.End();  // whatever it printed before the kill still counts
  r.out = run.seen();
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.exited = WIFEXITED(status);
  r.exitCode = r.exited ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Add(const std::string& name) { return "1\n" + name + "\n\nuser\nsecret-" + name + "\n1\n"; }

// The names the run reported saved (" "NAME" saved...").
void CollectSaved(const std::string& out, std::set<std::string>& saved) {
  const std::string tail = "\" saved...";
  for (std::size_t at = out.find(tail); at != std::string::npos; at = out.find(tail, at + 1)) {
    const std::size_t open = out.rfind('"', at - 1);
    if (open != std::string::npos) saved.insert(out.substr(open + 1, at - open - 1));
  }
}

// The next start after a kill: answers Yes to the recovery question when a scratch file was left,
// opens, and ends normally (rotating the recovered changes into the next copy).
bool NextStartRecovers(const std::string& base, const TempDir& dir, std::string& out) {
  const bool scratch = fs::exists(base + "/passwdData/PASSWD");
  RunResult r = RunProgram(base, dir, std::string(scratch ? "1\n" : "") + kPassword + "\n5\n",
                           std::chrono::microseconds(-1));
  out = r.out;
  return r.exited && r.exitCode == 0 && !fs::exists(base + "/passwdData/PASSWD");
}

int KillsWanted() {
  const char* v = std::getenv("QUORVEL_CRASH_KILLS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 12;
}

TEST(CrashCampaign, EveryReportedSaveSurvivesAKillAtARandomMoment) {
  TempDir dir;
  const std::string base = dir.str() + "/base";
  ASSERT_TRUE(MakeVault(base, 40));
  const std::string exportFile = dir.str() + "/export.db";
  ASSERT_TRUE(WriteDatabaseFile(exportFile, "merged", 20));
  // The remote backup: a folder share, which the sync runs below synchronise with.
  const std::string remote = dir.str() + "/remote/vault";
  RunResult setup = RunProgram(base, dir, std::string(kPassword) + "\n3\n4\n2\n3\n1\n5\n2\n" + remote + "\n5\n4\n7\n5\n5\n",
                               std::chrono::microseconds(-1));
  ASSERT_TRUE(setup.exited && setup.exitCode == 0) << setup.out;

  const char* seedText = std::getenv("QUORVEL_CRASH_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::mt19937 rng(seed);
  std::set<std::string> saved;
  const int kills = KillsWanted();
  int killed = 0;
  for (int i = 0; killed < kills; ++i) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << i);
    const std::string tag = "r" + std::to_string(i) + "_";
    std::string answers = std::string(kPassword) + "\n";
    const int kind = static_cast<int>(rng() % 5);
    if (kind == 0) {  // a loop of saves
      answers += "3\n";
      for (int k = 0; k < 25; ++k) answers += Add(tag + std::to_string(k));
      answers += "5\n";
    } else if (kind == 1) {  // one save, then the rotation at the end of the run
      answers += "3\n" + Add(tag + "0") + "5\n";
    } else if (kind == 2) {  // saves around a write to another file
      answers += "3\n" + Add(tag + "0") + "5\n3\n4\n5\n3\n" + exportFile + ".out\n4\n7\n5\n3\n" + Add(tag + "1") + "5\n";
    } else if (kind == 3) {  // a merge, then a save
      answers += "3\n4\n4\n3\n" + exportFile + "\n4\n" + kPassword + "\n7\n5\n3\n" + Add(tag + "0") + "5\n";
    } else {  // saves around a sync with the remote (which asks for the remote copy's password)
      answers += "3\n" + Add(tag + "0") + "4\n6\n" + kPassword + "\n7\n" + Add(tag + "1") + "5\n";
    }
    answers += "5\n";
    const auto delay = std::chrono::microseconds(rng() % 400'000);
    RunResult run = RunProgram(base, dir, answers, delay);
    CollectSaved(run.out, saved);
    if (run.killed) ++killed;
    else ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;

    std::string next;
    ASSERT_TRUE(NextStartRecovers(base, dir, next)) << next;
    std::set<std::string> names;
    ASSERT_TRUE(NewestCopyNames(base, names)) << next;
    for (const std::string& name : saved) ASSERT_TRUE(names.count(name)) << name << " was reported saved\n" << next;
  }
  std::printf("crash campaign: %d kills, %zu saved secrets checked, seed %u\n", killed, saved.size(), seed);
}

// A disk that fills up while the program saves: every save it reported survives, the failure is
// reported, and the next start (with room again) recovers.
TEST(CrashCampaign, FullDiskLosesNoReportedSave) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  TempDir dir;
  const std::string base = dir.str() + "/base";
  fs::create_directories(base);
  const pid_t child = fork();
  if (child == 0) {
    // Private mounts: the tmpfs is seen by this process and the programs it starts only.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    if (mount("tmpfs", base.c_str(), "tmpfs", 0, "size=96k,mode=0700") != 0) _exit(77);
    if (!MakeVault(base, 30)) _exit(2);
    std::set<std::string> saved;
    std::string answers = std::string(kPassword) + "\n3\n";
    // Under 64 KiB of answers, so that they fit the pipe whatever the program does.
    // Short names (the console wraps long lines), long passwords to fill the disk quickly.
    for (int k = 0; k < 100; ++k) answers += "1\nfull" + std::to_string(k) + "\n\nuser\n" + std::string(240, 'x') + "\n1\n";
    answers += "5\n5\n";
    RunResult run = RunProgram(base, dir, answers, std::chrono::microseconds(-1));
    CollectSaved(run.out, saved);
    if (saved.empty() || saved.size() >= 100) {  // the disk must have filled up mid-way
      std::fprintf(stderr, "%zu saved; the run said:\n%s\n", saved.size(),
                   run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0).c_str());
      _exit(3);
    }
    // Still full: a failed write leaves no partial file behind, so the next start has the room
    // it had before and recovers what was reported saved.
    std::string next;
    if (!NextStartRecovers(base, dir, next)) {
      std::fprintf(stderr, "the next start said:\n%s\n", next.c_str());
      _exit(4);
    }
    std::set<std::string> names;
    if (!NewestCopyNames(base, names)) _exit(5);
    for (const std::string& name : saved) {
      if (!names.count(name)) {
        std::fprintf(stderr, "missing %s of %zu saved (%zu in the newest copy); the next start said:\n%s\n",
                     name.c_str(), saved.size(), names.size(), next.c_str());
        _exit(6);
      }
    }
    std::printf("full disk: %zu secrets saved before the disk filled, all recovered\n", saved.size());
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
  ASSERT_TRUE(WIFEXITED(status)) << "the full-disk run died";
  // 3: the disk never filled; 4: the next start failed; 5: the newest copy does not open;
  // 6: a secret reported saved is missing.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quorvel::test
