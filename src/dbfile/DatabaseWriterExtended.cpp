// Writer of the extended format 19: header with fresh session keys, then every record, deleted
// ones as name-only records.
#include <algorithm>
#include <string>

#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "dbfile/FieldLines.h"
#include "dbfile/KeyHeader.h"
#include "messages/Messages.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

constexpr int kHeaderConstant = 1;
constexpr int kZeroCountLines = 7;  // address book … appointment entries
// Width given to the header time line. Run accepts a returned count from 21 to 27 for it.
constexpr int kTimeLineMax = 26;
constexpr int kDateLineMax = 61;

// Writes the extended header and then every record in table order through one LineWriter. lineNo_
// counts the lines written so far so that tag errors can name the line. Each helper reports its
// own failure and returns false, so a chain of calls stops at the first failed line.
class ExtendedWriter {
 public:
  ExtendedWriter(DatabaseSession& s, LineWriter& out, CipherState& cs) : s_(s), t_(s.table), out_(out), cs_(cs) {}

  // The order is fixed: counts, time line, key lines, header numbers, then records. Fields come
  // only after WriteKeyLines, because it leaves cs_ keyed with the fresh session keys that
  // encipher every field.
  int Run() {
    // A password the digest cannot use, or one a reader refuses, would make a file nobody can open.
    if (!MasterPasswordUsable(s_.masterPassword.view())) return Fail(kMsgExtendedWriteError);
    // The same clamped value is written to the file and handed to WriteKeyLines, so the written
    // count and the digest agree.
    const int cycles = std::clamp(s_.options.hashCycles, kMinHashCycles, kMaxHashCycles);
    if (!Number(kHeaderLinesWritten) || !Number(cycles) || !Number(kCodetypeWritten)) return kResultFailed;
    const std::string now = TagLineText(CurrentUtcTag());
    const int n = out_.WriteString(now, kTimeLineMax);
    if (n == kLineFailed) return Fail("problem outputing time string.");
    if (n < 21 || n > kTimeLineMax + 1) return Fail("problem outputing time string;\nnumber of characters out of range.");
    lineNo_ += 5;  // lines 5 to 11 below
    // Writes the five sealed key lines, the digest line and the checksum line. On return, cs_
    // holds the session cipher.
    const int keys = WriteKeyLines(cs_, out_, s_.masterPassword.view(), cycles, kCodetypeWritten);
    if (keys == kKeysNoText) return Fail(kMsgExtendedWriteError);
    if (keys != kKeysOk) return kResultFailed;
    lineNo_ += 2;

    const int systems = t_.count;
    // The record count is written twice, with a zero line between the two copies.
    if (!Number(kHeaderConstant) || !Number(s_.options.autoHashCycles ? 1 : 0) ||
        !Number(s_.options.countEncryptionOption) || !Number(systems) || !Number(0) || !Number(systems)) {
      return kResultFailed;
    }
    for (int i = 0; i < kZeroCountLines; ++i) {
      if (!Number(0)) return kResultFailed;
    }
    // With autoReserve and 40 records, the value is 40 plus kVectorHeadroom. Otherwise it is the
    // stored vectorSize.
    const int vector = s_.options.autoReserve ? systems + kVectorHeadroom : s_.options.vectorSize;
    if (!Number(vector)) return kResultFailed;

    // Records are numbered from 1. Deleted records are written too, in their short form.
    for (std::int32_t r = 1; r <= t_.count; ++r) {
      const int rc = WriteRecord(r);
      if (rc != kResultOk) return rc;
    }
    return kResultOk;
  }

 private:
  // Reports the message and returns kResultFailed, so a caller can fail in one return statement.
  int Fail(const char* message) {
    ReportMessage(message);
    return kResultFailed;
  }

  bool Number(int v) {
    ++lineNo_;
    if (out_.WriteNumber(v) == kLineOk) return true;
    ReportMessage(kMsgExtendedWriteError);
    return false;
  }

  // A null pointer is written as the empty string, which EncodeStringField turns into an empty
  // line. A text that cannot be packed also ends here, with the generic message.
  bool Field(const SecretString* s) {
    ++lineNo_;
    const int rc = WriteStringField(cs_, out_, s != nullptr ? s->view() : std::string_view());
    if (rc == kLineOk) return true;
    ReportMessage(kMsgExtendedWriteError);
    return false;
  }

  // A rendering shorter than 20 characters is refused before anything is written. The line counter
  // is still advanced, so the message names the line that failed.
  bool Tag(std::int32_t r, const std::tm& tag) {
    ++lineNo_;
    const std::string text = TagLineText(tag);
    if (text.size() < 20) {
      ReportMessage("problem formating time tag for system %i at %i in OutputExtendedFormat.%!", r, lineNo_);
      return false;
    }
    if (out_.WriteString(text, static_cast<int>(text.size())) == kLineFailed) {
      ReportMessage("problem writing time tag for system %i to datbase file at %i in OutputExtendedFormat.%!", r,
                    lineNo_);
      return false;
    }
    return true;
  }

  // Every entry writes its number, size and flags, each followed by its tag. Only named entries,
  // those from index 2 on, add the name and value fields with their tags.
  bool Entry(std::int32_t r, const AuxEntry& e, bool named) {
    if (!Number(e.number) || !Tag(r, e.numberTag)) return false;
    if (!Number(e.size) || !Tag(r, e.sizeTag)) return false;
    if (!Number(e.flags) || !Tag(r, e.flagsTag)) return false;
    if (!named) return true;
    return Field(&e.name) && Tag(r, e.nameTag) && Field(&e.value) && Tag(r, e.valueTag);
  }

  int WriteRecord(std::int32_t r) {
    const SecretString* name = t_.SysName[r].get();
    // An empty or missing name stops the whole write, for deleted records as well as live ones.
    if (name == nullptr || name->empty()) return Fail("Bad database. SysName cannot be zero length.");
    const bool live = t_.IsLive(r);
    // A record without tags uses these value-initialized tags. TagLineText still renders them as a
    // full line.
    static const FieldTags kNoTags{};
    const FieldTags& tags = t_.SysTags[r] ? *t_.SysTags[r] : kNoTags;

    // A live record always carries a list in the file; one without gets the defaults.
    std::unique_ptr<AuxList> defaults;
    // The defaults are owned by the local unique_ptr, so list stays valid until WriteRecord
    // returns.
    const AuxList* list = t_.ExData[r].get();
    if (live && list == nullptr) {
      defaults = NewAuxList(tags.record);
      list = defaults.get();
    }
    int entries = 0;
    if (live) {
      // The count leaves out the first two entries and is limited by kMaxAuxEntries and by
      // list->count. For example, 5 entries with count 10 give 3, and the loop then writes 3 + 2 =
      // 5 entries.
      entries = std::clamp(static_cast<int>(list->entries.size()) - 2, 0, kMaxAuxEntries);
      entries = std::min(entries, std::max(list->count, 0));
    }

    // Eight header numbers: the record number twice, the line count, the labels, the flags XOR
    // kArchiveFlag, a zero, and the entry count, or -1 for a deleted record.
    if (!Number(r) || !Number(live ? kLinesLive19 : kLinesDeleted19) || !Number(kRecordTypeLabel) || !Number(r) ||
        !Number(t_.SystemFlags[r] ^ kArchiveFlag) || !Number(0) || !Number(kSystemTypeLabel) ||
        !Number(live ? entries : -1)) {
      return kResultFailed;
    }
    if (live) {
      if (!Tag(r, list->tag)) return kResultFailed;
      for (int j = 0; j < entries + 2; ++j) {
        if (!Entry(r, list->entries[j], j >= 2)) return kResultFailed;
      }
      if (!Field(name) || !Tag(r, tags.name)) return kResultFailed;
      if (!Field(t_.SysLocation[r].get()) || !Tag(r, tags.location)) return kResultFailed;
      if (!Field(t_.SysUN[r].get()) || !Tag(r, tags.user)) return kResultFailed;
      if (!Field(t_.SysPW[r].get()) || !Tag(r, tags.password)) return kResultFailed;
    } else if (!Field(name)) {
      return kResultFailed;
    }
    // This line is written directly rather than through a helper, so the counter is advanced by
    // hand. A stored password date wins over the rendered record tag.
    ++lineNo_;
    const std::string date = t_.SysPWdat[r] ? std::string(t_.SysPWdat[r]->view()) : TagLineText(tags.record);
    if (out_.WriteString(date, kDateLineMax) == kLineFailed) return Fail(kMsgExtendedWriteError);
    return kResultOk;
  }

  DatabaseSession& s_;
  SecretTable& t_;
  LineWriter& out_;
  CipherState& cs_;
  int lineNo_ = 2;  // the start marker and the format number
};

}  // namespace

// A fresh writer per call, so lineNo_ always starts at 2.
int WriteExtendedFormat(DatabaseSession& session, LineWriter& out, CipherState& cs) {
  ExtendedWriter writer(session, out, cs);
  return writer.Run();
}

}  // namespace quorvel
