#pragma once
// A database of n generated secrets for the benchmarks, written the way the program writes it,
// and a data folder around it that a brief lookup can open.
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dbfile/Database.h"
#include "dbfile/LineWriter.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsState.h"
#include "store/SecretTable.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel::bench {

inline constexpr const char* kBenchPassword = "Bench master 7";

struct BenchSession {
  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions options;
  SecretString masterPassword{kBenchPassword};
  bool firstRun = false;
  bool loadFailed = false;
  DatabaseSession session{.table = table,
                          .remote = remote,
                          .options = options,
                          .masterPassword = masterPassword,
                          .firstRun = firstRun,
                          .loadFailed = loadFailed};
  BenchSession() {
    session.enterMasterPassword = [](SecretString& out) {
      out = kBenchPassword;
      return kResultOk;
    };
    session.exitProgram = [](int) { std::abort(); };
  }
  ~BenchSession() { FreeTable(table); }
};

// Secrets "Secret 0" … "Secret n-1" with the fields a typical entry has.
inline void FillTable(SecretTable& t, int n) {
  ReserveTable(t, n + kCapacityHeadroom);
  const std::tm tag = ParseTag("06-01-2024  10:00:00");
  for (int i = 0; i < n; ++i) {
    const std::int32_t r = AddEmptyRecord(t);
    t.SysName[r] = std::make_unique<SecretString>("Secret " + std::to_string(i));
    t.SysLocation[r] = std::make_unique<SecretString>("https://login.example.org/account/" + std::to_string(i));
    t.SysUN[r] = std::make_unique<SecretString>("user" + std::to_string(i) + "@example.org");
    t.SysPW[r] = std::make_unique<SecretString>("Tr0ub4dor&3-" + std::to_string(i * 7919));
    t.SysPWdat[r] = std::make_unique<SecretString>("06-01-2024  10:00:00");
    FieldTags& tags = *t.SysTags[r];
    tags.name = tags.location = tags.user = tags.password = tags.record = tag;
    tags.live = 1;
    t.ExData[r] = NewAuxList(tag);
  }
  SortAndMergeTable(t);
}

inline bool WriteBenchDatabase(BenchSession& s, const std::string& path) {
  LineWriter out;
  if (!out.Open(path, LineWriter::Mode::Replace)) return false;
  if (WriteDatabase(s.session, out) != kResultOk) return false;
  return out.Finish();
}

// base/passwdData with PASSWD_0 (n secrets, the given hash cycles) listed in its settings file.
inline bool MakeDataFolder(const std::string& base, int n, int cycles) {
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base + "/passwdData");
  std::filesystem::permissions(base + "/passwdData", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  BenchSession s;
  s.options.hashCycles = cycles;
  FillTable(s.table, n);
  const std::string copy = base + "/passwdData/PASSWD_0";
  if (!WriteBenchDatabase(s, copy)) return false;
  SettingsState settings;
  settings.local.Append(copy, "06-01-2024  10:00:00");
  return WriteLocalSettings(base + "/passwdData/PasswdSettings.ini", settings) == kSettingsWriteOk;
}

inline std::string BenchFolder(const std::string& leaf) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvel-bench-" + leaf;
}

// Peak resident memory of this process so far, in MiB.
inline double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace quorvel::bench
