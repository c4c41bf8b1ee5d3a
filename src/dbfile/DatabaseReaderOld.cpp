// Reader of the old formats (0 to 15): seed, master-password line, then five lines a system.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "dbfile/SeedCipher.h"
#include "messages/Messages.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

// Once a number reaches this bound, further digits are skipped. The value therefore stays below
// 10^9 and fits an int.
constexpr long kDateNumberLimit = 100000000;

// Reads "%d<sep>%d<sep>%d" and, when `withTime`, "  %d:%d:%d" after it; blanks are skipped
// before numbers. Missing numbers stay 0. Numbers are bounded so nothing can overflow.
void ScanSlashDate(const char* s, bool withTime, int v[6]) {
  // These are the separators after each number; the blank one relies on the skipping of blanks.
  // Example: "12/31/2009  10:05:00" gives 12, 31, 2009, 10, 5, 0.
  const char seps[] = {'/', '/', ' ', ':', ':'};
  const int count = withTime ? 6 : 3;
  for (int i = 0; i < count; ++i) {
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s))) return;
    long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
      if (n < kDateNumberLimit) n = n * 10 + (*s - '0');
      ++s;
    }
    v[i] = static_cast<int>(negative ? -n : n);
    // A missing separator ends the scan, and the numbers after it stay 0.
    if (i + 1 < count && seps[i] != ' ') {
      if (*s != seps[i]) return;
      ++s;
    }
  }
}

// The record date of an old file in today's tag form.
std::string OldDateText(const std::string& line, const std::string& fileTime) {
  if (line.find('-') != std::string::npos) {
    // A dashed date is kept as it is. The exception is the placeholder date, which is replaced by
    // the file time when that time is known.
    if (line.compare(0, std::strlen(kPlaceholderDate), kPlaceholderDate) == 0 && !fileTime.empty()) return fileTime;
    return line;
  }
  if (line.find('/') != std::string::npos) {
    int v[6] = {0, 0, 0, 0, 0, 0};
    // A time is read only from lines longer than 11 characters. Example: "1/2/2003" becomes
    // "01-02-2003  00:00:00".
    ScanSlashDate(line.c_str(), line.size() > 11, v);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%d  %02d:%02d:%02d", v[0], v[1], v[2], v[3], v[4], v[5]);
    return buffer;
  }
  return line;
}

class OldReader {
 public:
  explicit OldReader(ReadContext& ctx) : ctx_(ctx), s_(ctx.session), t_(ctx.session.table) {}

  int Run() {
    int seed = 0;
    if (ctx_.in.ReadNumber(seed) != kLineOk) return Fail(kMsgOldReadError);
    // Formats 1 and 2 must use the default seed. Other formats replace a seed outside 1 to
    // 2147483562 with the default below.
    if ((ctx_.format == 1 || ctx_.format == 2) && seed != kDefaultSeed) {
      return Fail("File format is type 1 or 2: the seed must be 58417... Unable to read this file.");
    }
    if (seed < 1 || seed > kMaxSeed) seed = kDefaultSeed;
    seed_ = seed;

    std::string passwordLine;
    if (ctx_.in.ReadText(passwordLine, kOldPasswordLineRead) < 0) return Fail(kMsgOldReadError);
    const bool clear = ctx_.format == kFormatClear || ctx_.format == kFormatClearDated;
    // Clear formats, or a session set to skip the check, take the fixed clear-text password; the
    // stored line is not compared.
    if (clear || s_.skipPasswordCheck) {
      s_.masterPassword = kClearTextMasterPassword;
    } else {
      const int rc = CheckPassword(passwordLine);
      if (rc != kResultOk) return rc;
    }
    // The password line is wiped in every case that reaches here.
    SecureWipe(passwordLine.data(), passwordLine.size());

    int systems = 0;
    if (ctx_.in.ReadNumber(systems) != kLineOk) return Fail(kMsgOldReadError);
    if (systems < 0 || systems > kMaxSystems) return Fail("Bad passwd file. Number of systems out of range.");
    // Room for all systems is reserved once, before any record is added.
    if (ReserveTable(t_, t_.count + systems + kCapacityHeadroom) != kTableOk) return kResultFailed;
    for (int i = 0; i < systems; ++i) {
      const int rc = ReadSystem();
      if (rc != kResultOk) return rc;
    }
    return kResultOk;
  }

 private:
  int Fail(const char* message) {
    ReportMessage(message);
    return kResultFailed;
  }

  int CheckPassword(const std::string& line) {
    SecretString stored;
    // The stored password is deciphered once. Each attempt is then compared with it, and an empty
    // entry never matches.
    if (!SeedDecipher(seed_, line, stored)) return Fail(kMsgOldReadError);
    PasswordAttempts attempts;
    for (;;) {
      SecretString typed;
      if (ObtainMasterPassword(s_, attempts, typed) == kEndProgram) return kEndProgram;
      if (!typed.empty() && typed[typed.size() - 1] == '\n') typed.truncate(typed.size() - 1);
      if (!typed.empty() && typed == stored) {
        s_.masterPassword = typed;
        return kResultOk;
      }
      if (!PasswordAttemptFailed(s_, attempts, "oops... try again !")) return kEndProgram;
    }
  }

  int ReadSystem() {
    SecretString name, location, user, password;
    // The name must be non-empty; the other three lines may be empty.
    if (ctx_.in.ReadText(name, kOldTextRead) <= 0) return Fail(kMsgOldReadError);
    if (ctx_.in.ReadText(location, kOldTextRead) < 0) return Fail(kMsgOldReadError);
    if (ctx_.in.ReadText(user, kOldTextRead) < 0) return Fail(kMsgOldReadError);
    const bool clear = ctx_.format == kFormatClear || ctx_.format == kFormatClearDated;
    if (clear) {
      if (ctx_.in.ReadText(password, kOldTextRead) < 0) return Fail(kMsgOldReadError);
    } else {
      SecretString line;
      if (ctx_.in.ReadText(line, kOldPasswordLineRead) < 0) return Fail(kMsgOldReadError);
      if (!SeedDecipher(seed_, line.view(), password)) return Fail(kMsgOldReadError);
    }
    std::string date;
    // Formats 2 and on carry a date line. Earlier ones use the file's time, or the current time
    // when that is unknown.
    if (ctx_.format >= 2) {
      std::string line;
      if (ctx_.in.ReadText(line, kOldDateRead) < 0) return Fail(kMsgOldReadError);
      date = OldDateText(line, s_.fileTimeText);
    } else {
      date = s_.fileTimeText.empty() ? CurrentTagText() : s_.fileTimeText;
    }

    const std::int32_t r = AddEmptyRecord(t_);
    if (r == 0) return kResultFailed;
    t_.SystemFlags[r] = 0;
    t_.SysName[r] = std::make_unique<SecretString>(std::move(name));
    t_.SysLocation[r] = std::make_unique<SecretString>(std::move(location));
    t_.SysUN[r] = std::make_unique<SecretString>(std::move(user));
    t_.SysPW[r] = std::make_unique<SecretString>(std::move(password));
    CopyLimited(t_.SysPWdat[r], date, kTagTextMax);
    const std::tm when = ParseTag(date.c_str());
    FieldTags& tags = *t_.SysTags[r];
    // Old records have no per-field dates, so every tag, including the record tag, takes the one
    // date, and the record is marked live.
    tags.name = tags.location = tags.user = tags.password = tags.record = when;
    tags.live = 1;
    // The new empty list is dated like the record.
    t_.ExData[r] = NewAuxList(when);
    return kResultOk;
  }

  ReadContext& ctx_;
  DatabaseSession& s_;
  SecretTable& t_;
  int seed_ = kDefaultSeed;
};

}  // namespace

int ReadOldFormat(ReadContext& ctx) {
  OldReader reader(ctx);
  return reader.Run();
}

}  // namespace quorvel
