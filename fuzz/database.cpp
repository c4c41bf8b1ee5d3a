// The database reader on arbitrary files: the frame, the old and the extended formats, the
// master-password check (answered with the fixtures' passwords, then quit) and the records.
// A file that reads is read again as a brief run reads it, for the name of its first secret:
// that read must succeed too and give the same password.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "dbfile/Database.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/LineReader.h"
#include "settings/SessionData.h"
#include "store/SecretTable.h"

namespace {

// The passwords of the fixture files the corpus starts from.
constexpr const char* kPasswords[] = {"Tessaly fixture 19", "Old style 17"};

// Each hash cycle doubles the digest work on purpose; a file asking for many of them is slow by
// design, not a fault, so the fuzzer leaves those alone.
constexpr int kMaxFuzzCycles = 6;

bool TooManyCycles(const std::string& path) {
  quorvel::LineReader in;
  if (!in.Open(path)) return false;
  std::string first;
  int format = 0, lines = 0, cycles = 0;
  if (in.ReadText(first, quorvel::kStartMarkerRead) <= 0) return false;
  if (in.ReadNumber(format) != quorvel::kLineOk || format < quorvel::kFirstExtendedFormat) return false;
  if (in.ReadNumber(lines) != quorvel::kLineOk) return false;
  if (in.ReadNumber(cycles) != quorvel::kLineOk) return false;
  return cycles > kMaxFuzzCycles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  quorvel::fuzz::InputFile file(data, size);
  if (TooManyCycles(file.path())) return 0;

  auto read = [&file](quorvel::SessionData& d, const std::string& lookUpName) {
    int prompts = 0;
    d.database.enterMasterPassword = [&prompts](quorvel::SecretString& out) {
      if (prompts >= static_cast<int>(std::size(kPasswords))) return quorvel::kEndProgram;
      out = kPasswords[prompts++];
      return quorvel::kResultOk;
    };
    d.database.newMasterPassword = [] { return quorvel::kEndProgram; };
    d.database.lookUpName = lookUpName;
    return quorvel::OpenDatabase(d.database, file.path());
  };

  quorvel::SessionData full;
  if (read(full, "") != quorvel::kResultOk || full.table.count < 1 || !full.table.SysName[1]) return 0;
  const std::string name(full.table.SysName[1]->view());
  if (name.empty()) return 0;
  quorvel::SessionData brief;
  if (read(brief, name) != quorvel::kResultOk) std::abort();
  const std::int32_t a = quorvel::FindRecordByName(full.table, name);
  const std::int32_t b = quorvel::FindRecordByName(brief.table, name);
  if (a < 1 || b < 1) std::abort();
  const quorvel::SecretPtr& pa = full.table.SysPW[a];
  const quorvel::SecretPtr& pb = brief.table.SysPW[b];
  if (static_cast<bool>(pa) != static_cast<bool>(pb) || (pa && pa->view() != pb->view())) std::abort();
  return 0;
}
