#pragma once
// Builds table records with chosen values and tags, for the merge and editing tests.
#include <cstdint>
#include <string>
#include <vector>

#include "store/SecretTable.h"
#include "store/TagTime.h"

namespace quorvel::test {

struct RecordSpec {
  std::string name{};
  bool live = true;
  std::string date = "01-01-2020  00:00:00";  // SysPWdat; also the default for every tag
  std::string location = "loc";
  std::string user = "user";
  std::string password = "pw";
  std::string nameTag{}, locationTag{}, userTag{}, passwordTag{}, listTag{};  // empty: the date
  std::uint8_t flags = 0;
  // Values of entries 2, 3, ... (two per auxiliary password); tags auxTag (empty: the date).
  std::vector<std::string> aux{};
  std::string auxTag{};
};

inline std::int32_t Put(SecretTable& t, const RecordSpec& s) {
  const std::int32_t r = AddEmptyRecord(t);
  if (r == 0) return 0;
  auto tag = [&s](const std::string& text) { return ParseTag((text.empty() ? s.date : text).c_str()); };
  t.SysName[r] = std::make_unique<SecretString>(s.name);
  t.SysPWdat[r] = std::make_unique<SecretString>(s.date);
  t.SystemFlags[r] = s.flags;
  FieldTags& tags = *t.SysTags[r];
  tags.name = tag(s.nameTag);
  tags.record = tag("");
  if (s.live) {
    t.SysLocation[r] = std::make_unique<SecretString>(s.location);
    t.SysUN[r] = std::make_unique<SecretString>(s.user);
    t.SysPW[r] = std::make_unique<SecretString>(s.password);
    tags.location = tag(s.locationTag);
    tags.user = tag(s.userTag);
    tags.password = tag(s.passwordTag);
    tags.live = 1;
    auto list = NewAuxList(tag(""));
    for (std::size_t j = 0; j < s.aux.size(); ++j) {
      AuxEntry e = NewAuxEntry(j % 2 == 1 ? kEntryFlagsHidden : kEntryFlagsShown, tag(s.auxTag));
      e.name.assign(j % 2 == 1 ? "Password" : "Extra " + std::to_string(j / 2 + 1));
      e.value.assign(s.aux[j]);
      list->entries.push_back(std::move(e));
    }
    list->count = static_cast<std::int32_t>(s.aux.size());
    list->tag = tag(s.listTag);
    t.ExData[r] = std::move(list);
  } else {
    tags.live = 0;  // as the reader leaves it: no strings but the name, no auxiliary list
  }
  return r;
}

inline std::string Text(const SecretPtr& p) { return p ? std::string(p->view()) : std::string("<absent>"); }

}  // namespace quorvel::test
