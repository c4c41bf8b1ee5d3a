// A sync whose transfer library cannot be loaded (libcurl for FTP and Cloud at Cost, libsmbclient
// for a share on a server) says so and ends; the run goes on, the copy it opened is not written
// over and no secret is lost (leaving the edit menu saves a new copy, as it always does). The
// library is hidden from that one run only: /dev/null is mounted over it in a private mount
// namespace, which needs root.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

struct Missing {
  const char* name;
  const char* library;
  const char* typeAnswer;  // the server type's number on the remote settings screen
  const char* location;    // nothing listens there: the library must fail before any connection
  const char* said;
};

const Missing kMissing[] = {
    {"Ftp", "libcurl.so.4", "3", "ftp://127.0.0.1:9/vault", "libcurl.so.4 could not be loaded"},
    {"CloudAtCost", "libcurl.so.4", "2", "http://127.0.0.1:9", "libcurl.so.4 could not be loaded"},
    {"Samba", "libsmbclient.so.0", "5", "\\\\127.0.0.1\\team\\vault", "Unable to start the network share client"},
};

// Test names and messages show the case by its name.
void PrintTo(const Missing& m, std::ostream* os) { *os << m.name; }

// The file the dynamic loader finds for `library` (links resolved), or empty.
std::string LibraryFile(const std::string& library) {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
    std::error_code error;
    const fs::path file = fs::canonical(fs::path(dir) / library, error);
    if (!error) return file.string();
  }
  return {};
}

class SyncLibraryMissing : public ::testing::TestWithParam<Missing> {};

TEST_P(SyncLibraryMissing, TheSyncSaysSoAndNothingIsLost) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  const Missing& m = GetParam();
  const std::string file = LibraryFile(m.library);
  ASSERT_FALSE(file.empty()) << m.library << " is not installed";

  Vault v;
  // A database with one secret and the remote settings, made with the library in place.
  const std::string remote = std::string("4\n2\n3\n1\n") + m.typeAnswer + "\n2\n" + m.location +
                             "\n3\nuser\n4\nremote-pw\n5\n4\n";
  ProgramRun made = v.Text(Create("pw") + "3\n" + AddSecretAnswers("mail", "", "me", "m-pass") + remote + "7\n5\n5\n");
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::string database = v.Read("PASSWD_0");

  // The sync from the options menu, in a child whose mounts hide the library.
  const std::string outFile = v.dir.str() + "/sync.out";
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    if (mount("/dev/null", file.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(78);
    ProgramRun run = v.Text("pw\n3\n4\n6\n7\n5\n5\n");
    WriteFileBytes(outFile, run.out + "\n--- stderr\n" + run.err);
    _exit(run.exitCode == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const std::string said = ReadFileBytes(outFile);
  ASSERT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_THAT(Flat(said), HasSubstr(m.said)) << said;

  EXPECT_EQ(v.Read("PASSWD_0"), database);
  EXPECT_EQ(v.Brief("mail", "pw").out, "m-pass\n");
}

INSTANTIATE_TEST_SUITE_P(EveryLoadedLibrary, SyncLibraryMissing, ::testing::ValuesIn(kMissing),
                         [](const ::testing::TestParamInfo<Missing>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quorvel::test
