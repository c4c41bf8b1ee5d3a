// Pre-keys from the registry stand-in file, and files written with them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DatabaseFixture.h"
#include "crypto/PreKey.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/PreKeyDefaults.h"
#include "platform/RegistryFile.h"

namespace quorvel::test {
namespace {

// Builds a key file with all eight PreKey and PreSeed entries, each 16 hex digits ending in its
// index, for example PreKey3=0123456789ABCDE3. PreSeed lines have blanks around the '=', so both
// spellings are read.
std::string FullKeyFile() {
  std::string text = "# pre-keys for this machine\n";
  for (int i = 1; i <= 8; ++i) {
    text.append("PreKey").append(std::to_string(i)).append("=0123456789ABCDE").append(std::to_string(i)).append("\n");
    text.append("PreSeed").append(std::to_string(i)).append(" = fedcba987654321").append(std::to_string(i)).append("\n");
  }
  return text;
}

// Compares only the preKey and preSeed big integers, the two values a key file replaces.
bool SameConstants(const CipherState& a, const CipherState& b) {
  return mpz_cmp(a.preKey.get(), b.preKey.get()) == 0 && mpz_cmp(a.preSeed.get(), b.preSeed.get()) == 0;
}

TEST(PreKeys, PathComesFromTheFirstConfigFolder) {
  // The variable is saved and set back after the test, because RegistryFilePath reads it from the
  // process environment shared by every later test.
  const char* saved = std::getenv("XDG_CONFIG_DIRS");
  std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_DIRS", "/opt/a:/opt/b", 1);
  // Only the first entry of the colon-separated list is used; with the variable unset the path
  // falls back to /etc/xdg.
  EXPECT_EQ(RegistryFilePath("Tessaly/Vaultrix"), "/opt/a/Tessaly/Vaultrix.conf");
  unsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(RegistryFilePath("Tessaly/Vaultrix"), "/etc/xdg/Tessaly/Vaultrix.conf");
  if (saved) setenv("XDG_CONFIG_DIRS", keep.c_str(), 1);
}

TEST(PreKeys, NoFileMeansDefaultsSilently) {
  MessageRecorder rec;
  CipherState cs, defaults;
  UseDefaultPreKeys(defaults);
  // A missing file returns false without any message and leaves the state equal to the defaults.
  EXPECT_FALSE(LoadPreKeysFrom(cs, "/nonexistent/Vaultrix.conf"));
  EXPECT_TRUE(rec.messages().empty());
  EXPECT_TRUE(SameConstants(cs, defaults));
}

TEST(PreKeys, CompleteFileIsUsed) {
  MessageRecorder rec;
  TempDir dir;
  const std::string path = (dir.path() / "Vaultrix.conf").string();
  WriteFileBytes(path, FullKeyFile());
  CipherState cs, defaults;
  UseDefaultPreKeys(defaults);
  EXPECT_TRUE(LoadPreKeysFrom(cs, path));
  EXPECT_TRUE(rec.messages().empty());
  EXPECT_FALSE(SameConstants(cs, defaults));
  // Value 1 is the most significant word of Q.
  std::array<std::uint64_t, 8> seeds{};
  // Seed i is 0xFEDCBA9876543210 plus i+1, so PreSeed1 = fedcba9876543211 matches seeds[0]. This
  // checks that the hex text is read as 64-bit words in file order.
  for (int i = 0; i < 8; ++i) seeds[i] = 0xFEDCBA9876543210ull + static_cast<std::uint64_t>(i + 1);
  CipherState expected;
  PreSeedSetup(expected, seeds);
  EXPECT_EQ(mpz_cmp(cs.preSeed.get(), expected.preSeed.get()), 0);
}

TEST(PreKeys, MissingOrUnreadableValueWarnsOnceAndUsesDefaults) {
  TempDir dir;
  const std::string path = (dir.path() / "Vaultrix.conf").string();
  std::string missing = FullKeyFile();
  // The erase starts at "PreSeed5" and runs through its line end, the +1 taking the '\n', so the
  // rest of the file still parses line by line.
  missing.erase(missing.find("PreSeed5"), missing.find('\n', missing.find("PreSeed5")) - missing.find("PreSeed5") + 1);
  std::string badHex = FullKeyFile();
  // The +8 skips the eight characters of "PreKey3=", so the value's first hex digit becomes 'Z'.
  badHex[badHex.find("PreKey3=") + 8] = 'Z';
  std::string shortValue = FullKeyFile();
  // A second, three-digit PreKey8 is appended after a complete set. It alone must make the whole
  // load fail.
  shortValue.append("PreKey8=123\n");
  for (const std::string& text : {missing, badHex, shortValue}) {
    WriteFileBytes(path, text);
    MessageRecorder rec;
    CipherState cs, defaults;
    UseDefaultPreKeys(defaults);
    EXPECT_FALSE(LoadPreKeysFrom(cs, path));
    EXPECT_EQ(rec.Transcript(), "Failed to read pre-key from registry\nUsing default value");
    EXPECT_TRUE(SameConstants(cs, defaults));
  }
}

TEST(PreKeys, FilesWrittenAfterTheWarningReadBackWithTheDefaults) {
  TempDir dir;
  const std::string conf = (dir.path() / "Vaultrix.conf").string();
  WriteFileBytes(conf, "PreKey1=0000000000000001\n");
  MessageRecorder rec;
  // The load fails here and falls back to the defaults, so the file is written with them; the
  // return value is not needed.
  LoadPreKeysFrom(ProcessCipherState(), conf);
  SessionState w;
  AddSecret(w.table, "A", "l", "u", "p");
  w.masterPassword = "after warning";
  const std::string path = (dir.path() / "PASSWD").string();
  ASSERT_EQ(WriteFile(w, path, kFormatCurrent), kResultOk);
  UseDefaultPreKeys(ProcessCipherState());
  SessionState r;
  r.typed = {"after warning"};
  EXPECT_EQ(OpenDatabase(r.session, path), kResultOk);
}

TEST(PreKeys, OtherPreKeysCannotReadTheFile) {
  TempDir dir;
  const std::string conf = (dir.path() / "Vaultrix.conf").string();
  WriteFileBytes(conf, FullKeyFile());
  MessageRecorder rec;
  SessionState w;
  AddSecret(w.table, "A", "l", "u", "p");
  w.masterPassword = "site keys";
  const std::string path = (dir.path() / "PASSWD").string();
  ASSERT_TRUE(LoadPreKeysFrom(ProcessCipherState(), conf));
  ASSERT_EQ(WriteFile(w, path, kFormatCurrent), kResultOk);
  SessionState same;
  same.typed = {"site keys"};
  EXPECT_EQ(OpenDatabase(same.session, path), kResultOk);
  // Setting the defaults back means the open below uses pre-keys other than those the file was
  // written with. The right password is then refused, and the open ends with kEndProgram.
  UseDefaultPreKeys(ProcessCipherState());
  SessionState other;
  other.typed = {"site keys"};
  EXPECT_EQ(OpenDatabase(other.session, path), kEndProgram);
  EXPECT_TRUE(rec.Saw("Incorrect password... try again !"));
}

}  // namespace
}  // namespace quorvel::test
