// Writer of the old formats: the clear-text formats 0 and 6 (and, for completeness of the
// family, formats whose passwords are seed-enciphered).
#include <string>

#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "dbfile/FieldLines.h"
#include "dbfile/SeedCipher.h"
#include "messages/Messages.h"
#include "platform/Random.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

constexpr int kOldTextMax = 9999;
constexpr int kOldCipherLineMax = 511;

bool Failed(int rc) {
  if (rc != kLineFailed) return false;
  ReportMessage(kMsgExtendedWriteError);
  return true;
}

}  // namespace

int WriteOldFormat(DatabaseSession& session, LineWriter& out, int format) {
  SecretTable& t = session.table;
  const bool clear = format == kFormatClear || format == kFormatClearDated;
  const bool cipheredPasswords = format == 2 || format == 8;

  int seed = kDefaultSeed;
  if (format != 1 && format != 2) {
    std::uint32_t v = 0;
    if (RandomBelow(kMaxSeed, v)) seed = static_cast<int>(v) + 1;
  }
  if (Failed(out.WriteFormatNumber(seed))) return kResultFailed;
  // Clear-text files never check this line, so they do not carry the real master password.
  // The seed travels with the file, so its cipher hides nothing: the line is wiped like clear text.
  std::string master =
      SeedEncipher(seed, clear ? std::string_view(kClearTextMasterPassword) : session.masterPassword.view());
  const int masterRc = out.WriteString(master, kOldCipherLineMax);
  SecureWipe(master.data(), master.size());
  if (Failed(masterRc)) return kResultFailed;

  // Old formats know no deleted records.
  int live = 0;
  for (std::int32_t r = 1; r <= t.count; ++r) live += t.IsLive(r) ? 1 : 0;
  if (Failed(out.WriteFormatNumber(live))) return kResultFailed;

  auto text = [](const SecretPtr& p) { return p ? p->view() : std::string_view(); };
  for (std::int32_t r = 1; r <= t.count; ++r) {
    if (!t.IsLive(r)) continue;
    if (text(t.SysName[r]).empty()) {
      ReportMessage("Bad database. SysName cannot be zero length.");
      return kResultFailed;
    }
    if (Failed(out.WriteString(text(t.SysName[r]), kOldTextMax))) return kResultFailed;
    if (Failed(out.WriteString(text(t.SysLocation[r]), kOldTextMax))) return kResultFailed;
    if (Failed(out.WriteString(text(t.SysUN[r]), kOldTextMax))) return kResultFailed;
    if (cipheredPasswords) {
      std::string line = SeedEncipher(seed, text(t.SysPW[r]));
      const int rc = out.WriteString(line, kOldCipherLineMax);
      SecureWipe(line.data(), line.size());
      if (Failed(rc)) return kResultFailed;
    } else if (Failed(out.WriteString(text(t.SysPW[r]), kOldTextMax))) {
      return kResultFailed;
    }
    if (format != kFormatClear) {
      const std::string date = t.SysPWdat[r] ? std::string(t.SysPWdat[r]->view()) : TagLineText(RecordDate(t, r));
      if (Failed(out.WriteString(date, kOldDateRead - 1))) return kResultFailed;
    }
  }
  return kResultOk;
}

}  // namespace quorvel
