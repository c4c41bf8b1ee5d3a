#pragma once
// A database session over its own session data, with a scripted password prompt and
// helpers to write and read files in a temporary folder.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dbfile/CipherResources.h"
#include "dbfile/Database.h"
#include "dbfile/DatabaseInternal.h"
#include "settings/SessionData.h"
#include "store/RecordEditing.h"
#include "store/SecretTable.h"
#include "store/TagTime.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

namespace quorvel::test {

// Session data under the short names the tests use, with a scripted password prompt.
struct SessionState : SessionData {
  DatabaseSession& session = database;
  DatabaseOptions& options = dbOptions;
  bool& firstRun = settings.firstRun;
  std::deque<std::string> typed;  // answers of the password prompt, then quit
  int prompts = 0;

  SessionState() {
    session.enterMasterPassword = [this](SecretString& out) {
      ++prompts;
      if (typed.empty()) return kEndProgram;
      out = typed.front();
      typed.pop_front();
      return kResultOk;
    };
  }
};

inline std::string DataFile(const char* name) { return std::string(QUORVEL_TEST_DATA_DIR) + "/dbfile/" + name; }

// Writes the session's table with WriteDatabaseAs; kResultOk or the writer's result.
inline int WriteFile(SessionState& s, const std::string& path, int format) {
  LineWriter out;
  if (!out.Open(path, LineWriter::Mode::Replace)) return kResultFailed;
  const int rc = WriteDatabaseAs(s.session, out, format);
  if (rc != kResultOk) return rc;
  return out.Finish() ? kResultOk : kResultFailed;
}

// Adds a live record with fixed tags (the dates are part of what round trips compare).
inline std::int32_t AddSecret(SecretTable& t, const char* name, const char* location, const char* user,
                              const char* password, const char* date = "03-04-2021  05:06:07") {
  const std::int32_t r = AddEmptyRecord(t);
  t.SysName[r] = std::make_unique<SecretString>(name);
  t.SysLocation[r] = std::make_unique<SecretString>(location);
  t.SysUN[r] = std::make_unique<SecretString>(user);
  t.SysPW[r] = std::make_unique<SecretString>(password);
  t.SysPWdat[r] = std::make_unique<SecretString>(date);
  const std::tm when = ParseTag(date);
  FieldTags& tags = *t.SysTags[r];
  tags.name = tags.location = tags.user = tags.password = tags.record = when;
  tags.live = 1;
  t.ExData[r] = NewAuxList(when);
  return r;
}

inline std::string ReadAll(const std::string& path) { return ReadFileBytes(path); }

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

}  // namespace quorvel::test
