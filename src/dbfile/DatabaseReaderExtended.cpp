// Reader of the extended formats (16 to 19): header, master-password check, records.
#include <algorithm>
#include <string>

#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "dbfile/FieldLines.h"
#include "dbfile/KeyHeader.h"
#include "messages/Messages.h"
#include "store/RemoteSettings.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

// A vector size beyond what S ≤ 10000 records can need is not taken from a file.
constexpr int kMaxVectorSizeFromFile = kMaxSystems + kVectorHeadroom;

// Values read from the extended header. The defaults hold only until ReadHeader overwrites them.
// Run then hands the same Header to the password check (keys, cycles, codetype) and to the
// reservation (systems, vectorSize).
struct Header {
  int lines = 0;
  int cycles = 1;
  int codetype = kCodetypeWritten;
  KeyLines keys;
  int systems = 0;
  int vectorSize = kMinVectorSize;
};

// Runs one read of an extended file. Run calls the header read, the password check and the
// reservation, then one ReadRecord per system, in that order. The first result that is not
// kResultOk stops the read and goes back as it is. Records are appended to the session table as
// they are read, so a failure leaves a partial table for the caller to trim.
class ExtendedReader {
 public:
  explicit ExtendedReader(ReadContext& ctx) : ctx_(ctx), s_(ctx.session), t_(ctx.session.table) {}

  int Run() {
    Header h;
    int rc = ReadHeader(h);
    if (rc != kResultOk) return rc;
    rc = CheckMasterPassword(h);
    if (rc != kResultOk) return rc;
    rc = ReserveForFile(h);
    if (rc != kResultOk) return rc;
    // Records are numbered from 1, and ReadRecord requires the file's number to equal i. A skipped
    // or repeated record therefore fails the read.
    for (int i = 1; i <= h.systems; ++i) {
      rc = ReadRecord(i);
      if (rc != kResultOk) return rc;
    }
    return kResultOk;
  }

 private:
  int Fail(const char* message) {
    ReportMessage(message);
    return kResultFailed;
  }

  // A number line; false after the read-error message.
  bool Number(int& v) {
    if (ctx_.in.ReadNumber(v) == kLineOk) return true;
    ReportMessage(kMsgExtendedReadError);
    return false;
  }

  // A counted header line that must satisfy `ok`.
  int Count(int& v, bool (*ok)(int), const char* message) {
    // A read error has already reported its own message through Number, so only a value that fails
    // `ok` reports `message`.
    if (!Number(v)) return kResultFailed;
    return ok(v) ? kResultOk : Fail(message);
  }

  int ReadHeader(Header& h) {
    if (!Number(h.lines)) return kResultFailed;
    if (h.lines < kHeaderLinesMinimum) return Fail(kMsgExtendedReadError);
    if (!Number(h.cycles)) return kResultFailed;
    // Each cycle doubles the digest work; a number beyond the options' range is not a real file.
    if (h.cycles < kMinHashCycles || h.cycles > kMaxHashCycles) {
      return Fail("Bad passwd file...\nNumber of hash cycles out of range.");
    }
    if (!Number(h.codetype)) return kResultFailed;
    if (h.codetype != kCodetypePlain && h.codetype != kCodetypeWritten) {
      return Fail("Unrecognized password file format;\ncodetype is out of range.");
    }
    std::string text;
    // The header time line is only read past; its text is not kept.
    if (ctx_.in.ReadText(text, kHeaderTimeRead) < 0) return Fail(kMsgExtendedReadError);
    if (ReadKeyLines(ctx_.in, h.keys) != kKeysOk) return kResultFailed;
    const int checksum = ctx_.in.ReadText(text, kKeyLineRead);
    // An empty checksum line is accepted only when the session sets ignoreChecksum; a negative
    // result is a read error in every case.
    if (checksum < 0 || (checksum == 0 && !s_.ignoreChecksum)) return Fail(kMsgExtendedReadError);

    // A header of more than 25 lines carries two more number lines. The constant is not checked.
    // Only the low bit of the auto-cycles value counts, so 3 turns it on and 2 turns it off.
    if (h.lines > kHeaderLinesMinimum) {
      int constant = 0;
      int autoCycles = 0;
      if (!Number(constant) || !Number(autoCycles)) return kResultFailed;
      s_.options.autoHashCycles = (autoCycles & 1) != 0;
    }
    for (int extra = kHeaderLinesNoExtra; extra < h.lines; ++extra) {
      if (ctx_.in.ReadText(text, kExtraHeaderLineRead) < 0) return Fail(kMsgExtendedReadError);
    }

    int v = 0;
    int blocks = 0;
    auto nonNegative = [](int n) { return n >= 0; };
    // The data encryption option and the password-rule count must be 0, and the other counts must
    // be non-negative. Counts read into v are only checked. blocks is kept only to bound the
    // number of systems.
    if (Count(v, [](int n) { return n == 0; }, "error reading password database...\nbad count data encryption option.") != kResultOk) return kResultFailed;
    if (Count(blocks, nonNegative, "error reading password database...\nbad number of blocks.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of programs.") != kResultOk) return kResultFailed;
    if (!Number(h.systems)) return kResultFailed;
    // The number of systems must lie between the number of blocks and 10000.
    if (h.systems < 0 || h.systems > kMaxSystems || h.systems < blocks) {
      return Fail("error reading password database...\nbad number of systems.");
    }
    if (Count(v, nonNegative, "error reading password database...\nbad number of address book entries.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of notebook entries.") != kResultOk) return kResultFailed;
    if (Count(v, [](int n) { return n == 0; }, "error reading password database...\nbad number of password rules.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of ledger entries.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of journal entries.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of check list entries.") != kResultOk) return kResultFailed;
    if (Count(v, nonNegative, "error reading password database...\nbad number of appointment entries.") != kResultOk) return kResultFailed;
    if (!Number(h.vectorSize)) return kResultFailed;
    // A vector size under 100 is raised to 100 with a warning instead of failing the read.
    if (h.vectorSize < kMinVectorSize) {
      ReportMessage("warning: minimum vector size too small...\nreset to 100.");
      h.vectorSize = kMinVectorSize;
    }
    s_.options.hashCycles = h.cycles;
    s_.options.countEncryptionOption = 0;
    // The options keep at most 10000, while ReserveForFile takes up to 10100 from the same value.
    s_.options.vectorSize = std::min(h.vectorSize, kMaxSystems);
    return kResultOk;
  }

  int CheckMasterPassword(const Header& h) {
    PasswordAttempts attempts;
    for (;;) {
      SecretString password;
      if (ObtainMasterPassword(s_, attempts, password) == kEndProgram) return kEndProgram;
      // Only one trailing newline is removed before the length check.
      if (!password.empty() && password[password.size() - 1] == '\n') password.truncate(password.size() - 1);
      // An empty password, or one over 150 characters, counts as a failed attempt without
      // computing the digest.
      if (password.empty() || password.size() > kMaxDigestPassword) {
        if (!PasswordAttemptFailed(s_, attempts, "Bad input format... try again !")) return kEndProgram;
        continue;
      }
      const int rc = CheckPassword(ctx_.cs, h.keys, password.view(), h.cycles, h.codetype);
      if (rc == kKeysOk) {
        s_.masterPassword = password;
        return kResultOk;
      }
      // kKeysFailed ends the read as failed without using up an attempt. Any other result except
      // kKeysOk counts as a wrong password.
      if (rc == kKeysFailed) return kResultFailed;
      if (!PasswordAttemptFailed(s_, attempts, "Incorrect password... try again !")) return kEndProgram;
    }
  }

  int ReserveForFile(const Header& h) {
    // The table only ever grows here. Example: vectorSize 500, capacity 200, 50 systems, count 0
    // gives max(500, 100, 200) = 500, then max(500, 50 + 100 + 0) = 500, so 500 is reserved.
    std::int32_t wanted = std::max({std::min(h.vectorSize, kMaxVectorSizeFromFile), kMinVectorSize, t_.Capacity()});
    wanted = std::max(wanted, h.systems + kVectorHeadroom + t_.count);
    if (wanted > t_.Capacity() && ReserveTable(t_, wanted) != kTableOk) return kResultFailed;
    return kResultOk;
  }

  // A hex string field; false after the read-error message.
  bool Field(SecretString& out) {
    if (ReadStringField(ctx_.cs, ctx_.in, out) == kFieldOk) return true;
    ReportMessage(kMsgExtendedReadError);
    return false;
  }

  // A field line a look-up read does not need: read and checked, not decoded.
  bool Skipped() {
    if (SkipStringField(ctx_.in) == kFieldOk) return true;
    ReportMessage(kMsgExtendedReadError);
    return false;
  }

  // A non-empty lookUpName makes this a look-up read. It then decodes the fields of the matching
  // record and of the remote settings record only.
  bool LookUpRead() const { return !s_.lookUpName.empty(); }

  // Whether a look-up read decodes the fields of the record with this name.
  bool Wanted(std::string_view name) const {
    return !LookUpRead() || CompareViewsNoCase(name, s_.lookUpName) == 0 ||
           CompareViewsNoCase(name, kRemoteSettingsMarker) == 0;
  }

  bool Tag(std::tm& tag) {
    if (ReadTagLine(ctx_.in, tag) == kFieldOk) return true;
    ReportMessage(kMsgExtendedReadError);
    return false;
  }

  bool Tagged() const { return ctx_.format >= kFormatTagged; }

  // One number of an entry and its tag; `counted` says whether its lines count for the record.
  bool EntryNumber(int& v, std::tm& tag, int counted, int& lines) {
    // Named entries pass `counted` as 0, so their number and tag lines do not add to `lines`.
    if (!Number(v)) return false;
    lines += counted;
    if (Tagged()) {
      if (!Tag(tag)) return false;
      lines += counted;
    }
    return true;
  }

  int ReadEntry(AuxEntry& e, bool named, int& lines) {
    // The lines of entries 2 and on are not part of the record's line count.
    const int counted = named ? 0 : 1;
    int number = 0;
    int size = 0;
    int flags = 0;
    if (!EntryNumber(number, e.numberTag, counted, lines)) return kResultFailed;
    if (!EntryNumber(size, e.sizeTag, counted, lines)) return kResultFailed;
    if (!EntryNumber(flags, e.flagsTag, counted, lines)) return kResultFailed;
    e.number = number;
    // The size and flags are narrowed to the widths of the entry's fields.
    e.size = static_cast<std::int16_t>(size);
    e.flags = static_cast<std::uint8_t>(flags);
    if (!named) return kResultOk;
    // In a look-up read, entry names and values are skipped for every record, not only for
    // unwanted ones.
    if (!(LookUpRead() ? Skipped() : Field(e.name))) return kResultFailed;
    if (Tagged() && !Tag(e.nameTag)) return kResultFailed;
    if (!(LookUpRead() ? Skipped() : Field(e.value))) return kResultFailed;
    if (Tagged() && !Tag(e.valueTag)) return kResultFailed;
    return kResultOk;
  }

  int ReadList(std::int32_t r, int entryCount, int lineCount, int& lines) {
    // Formats up to 18 store no list lines in a record of at most 13 lines (in format 18 such a
    // record then fails on its own lines, as other readers of the format fail it).
    if (ctx_.format < kFormatCurrent && lineCount <= kLinesNoList) {
      // Such a record gets a new empty list dated with the current UTC time.
      t_.ExData[r] = NewAuxList(CurrentUtcTag());
      return kResultOk;
    }
    auto list = std::make_unique<AuxList>();
    if (Tagged()) {
      if (!Tag(list->tag)) return kResultFailed;
      ++lines;
    }
    list->count = entryCount;
    // The list holds entryCount + 2 entries. The first two are unnamed and counted; the rest are
    // named and not counted. Example for format 19 with count 0: one tag line plus 2 × 3 numbers ×
    // 2 lines gives 13 lines. Added to 8 + 2 + 6 + 1, that makes the 30 of a live record.
    list->entries.resize(static_cast<std::size_t>(entryCount) + 2);
    for (int j = 0; j < entryCount + 2; ++j) {
      if (ReadEntry(list->entries[j], j >= 2, lines) != kResultOk) return kResultFailed;
    }
    t_.ExData[r] = std::move(list);
    return kResultOk;
  }

  // A string field with its tag (formats 18 and 19) into a table slot; with `decode` false the
  // line is only checked and the slot stays empty.
  int FieldWithTag(SecretPtr& slot, std::tm& tag, int& lines, bool decode) {
    // The string is allocated only when decoding. Without decoding, the move below leaves the slot
    // empty.
    auto text = decode ? std::make_unique<SecretString>() : nullptr;  // decoded where it stays
    if (!(decode ? Field(*text) : Skipped())) return kResultFailed;
    ++lines;
    if (Tagged()) {
      if (!Tag(tag)) return kResultFailed;
      ++lines;
    }
    slot = std::move(text);
    return kResultOk;
  }

  int ReadRecord(int i) {
    int number = 0;
    int lineCount = 0;
    int v = 0;
    if (!Number(number)) return kResultFailed;
    if (number < 0 || number > kMaxSystems) return Fail("Bad passwd file...\nRecord number out of range.");
    if (number != i) return Fail("Bad passwd file...\nRecord out of sequence.");
    if (!Number(lineCount)) return kResultFailed;
    if (lineCount < kMinRecordLines || lineCount > kMaxRecordLines) {
      return Fail("Bad passwd file...\nNumber of lines in record bad.");
    }
    // In format 19, 10 lines means a deleted record (8 numbers, name and date) and 30 lines a live
    // one.
    if (ctx_.format == kFormatCurrent && lineCount != kLinesDeleted19 && lineCount != kLinesLive19) {
      return Fail("Bad passwd file...\nNumber of lines must be either 10 or 30.");
    }
    if (ctx_.format < kFormatCurrent && lineCount < kLinesNoList) {
      return Fail("Bad passwd file...\nNumber of lines must be 13 or more.");
    }
    if (!Number(v)) return kResultFailed;
    if (v != kRecordTypeLabel) return Fail("Bad passwd file...\nRecord Type label bad.");
    // The running counter is read and dropped.
    if (!Number(v)) return kResultFailed;  // running record counter
    int flags = 0;
    if (!Number(flags)) return kResultFailed;
    if (!Number(v)) return kResultFailed;
    if (v != 0) return Fail("Bad passwd file...\nProgram option out of range.");
    if (!Number(v)) return kResultFailed;
    if (v != kSystemTypeLabel) return Fail("Bad database...\nSystem Type label bad.");
    int entryCount = 0;
    if (!Number(entryCount)) return kResultFailed;
    // A negative entry count marks a deleted record. It has no list and no location, user or
    // password lines, only the name and the date.
    const bool live = entryCount >= 0;
    if (!live) entryCount = 0;
    // The list never holds more than five auxiliary passwords; a larger count is not a real file.
    if (entryCount > kMaxAuxEntries) return Fail("Bad passwd file...\nNumber of lines in record bad.");
    // The count starts at 8 for the eight number lines read so far.
    int lines = 8;

    const std::int32_t r = AddEmptyRecord(t_);
    // A returned 0 ends the read as failed, with no message from here.
    if (r == 0) return kResultFailed;
    // Only the low byte of the flags is stored, with the archive flag toggled.
    t_.SystemFlags[r] = static_cast<std::uint8_t>((flags & 0xFF) ^ kArchiveFlag);
    FieldTags& tags = *t_.SysTags[r];
    tags.live = live ? 1 : 0;

    if (live && ReadList(r, entryCount, lineCount, lines) != kResultOk) return kResultFailed;

    auto name = std::make_unique<SecretString>();
    if (!Field(*name)) return kResultFailed;
    // The name is always decoded, even in a look-up read, since Wanted compares it; an empty name
    // fails the read.
    if (name->empty()) return Fail(kMsgExtendedReadError);
    ++lines;
    t_.SysName[r] = std::move(name);
    if (live) {
      if (Tagged()) {
        if (!Tag(tags.name)) return kResultFailed;
        ++lines;
      }
      const bool decode = Wanted(t_.SysName[r]->view());
      if (FieldWithTag(t_.SysLocation[r], tags.location, lines, decode) != kResultOk) return kResultFailed;
      if (FieldWithTag(t_.SysUN[r], tags.user, lines, decode) != kResultOk) return kResultFailed;
      if (FieldWithTag(t_.SysPW[r], tags.password, lines, decode) != kResultOk) return kResultFailed;
    }

    SecretString date;
    if (Tagged()) {
      std::string_view text;
      // Tagged formats store the date as a plain line, read in place. Older formats store it as an
      // encoded field.
      if (ctx_.in.ReadInPlace(text, kDateLineRead) < 0) return Fail(kMsgExtendedReadError);
      CopyLimited(t_.SysPWdat[r], text, kTagTextMax);
    } else {
      if (!Field(date)) return kResultFailed;
      CopyLimited(t_.SysPWdat[r], date.view(), kTagTextMax);
    }
    ++lines;

    // The lines tallied must equal the declared count; the message names the record number and its
    // name.
    if (lines != lineCount) {
      ReportMessage("Bad passwd file...\nLine count wrong for system number %i (%s).", i, t_.SysName[r]->c_str());
      return kResultFailed;
    }
    // Only untagged formats spread the parsed date over the field tags. Tagged formats read each
    // tag from the file.
    if (!Tagged()) SpreadRecordDate(r, ParseTag(date.c_str()));
    return kResultOk;
  }

  // Formats without field tags date every field by the record.
  void SpreadRecordDate(std::int32_t r, const std::tm& date) {
    // Sets every field tag of the record, and every tag of its list if it has one, to the one
    // date.
    FieldTags& tags = *t_.SysTags[r];
    tags.name = tags.location = tags.user = tags.password = date;
    if (AuxList* list = t_.ExData[r].get(); list != nullptr) {
      list->tag = date;
      for (AuxEntry& e : list->entries) e.numberTag = e.sizeTag = e.flagsTag = e.nameTag = e.valueTag = date;
    }
  }

  ReadContext& ctx_;
  DatabaseSession& s_;
  SecretTable& t_;
};

}  // namespace

// Each call builds a new reader, so no state carries from one read to the next.
int ReadExtendedFormat(ReadContext& ctx) {
  ExtendedReader reader(ctx);
  return reader.Run();
}

}  // namespace quorvel
