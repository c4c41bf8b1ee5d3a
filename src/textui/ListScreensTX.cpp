// The list and display screens and the list input that feeds them.
#include <string>
#include <vector>

#include "messages/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// A missing field prints as an empty string instead of dereferencing null.
const char* Text(const SecretPtr& p) { return p ? p->c_str() : ""; }

// Prints every stored field, the password included, in plain text. Auxiliary entries from index 2
// on are printed only when both name and value are non-empty.
void DisplayOne(TextUiContext& ctx, std::int32_t r) {
  const SecretTable& t = ctx.table;
  PrintFTX(ctx, "  Secret Name = \"%s\", Location = \"%s\"", Text(t.SysName[r]), Text(t.SysLocation[r]));
  PrintFTX(ctx, "  User Name = \"%s\", Password = \"%s\"", Text(t.SysUN[r]), Text(t.SysPW[r]));
  PrintFTX(ctx, "  Last Update was %s (GMT)", Text(t.SysPWdat[r]));
  if (t.ExData[r] == nullptr) return;
  const auto& entries = t.ExData[r]->entries;
  for (std::size_t j = 2; j < entries.size(); ++j) {
    if (entries[j].name.empty() || entries[j].value.empty()) continue;
    PrintFTX(ctx, "  %s = %s", entries[j].name.c_str(), entries[j].value.c_str());
  }
}

}  // namespace

// `out` is first filled with kMaxIndexList zeros as room for tutGetList, then cut to the count
// read. A failed read leaves it empty. A successful read may also yield an empty list; the
// function still returns true.
bool GetIndexListTX(TextUiContext& ctx, const char* items, const char* operation, std::vector<int>& out) {
  out.assign(kMaxIndexList, 0);
  int count = 0;
  const std::string capacity = std::to_string(kMaxIndexList);
  const int rc = tutGetList(ctx.tutor, kPromptRange, kPromptRangeContinued, out, count,
                            {{"NUMSIZ", capacity}, {"INT", "ANY"}, {"ITEMS", items}, {"OPERATION", operation}});
  // The count is trusted only when the read succeeded; any failure or a zero count gives an empty
  // list.
  out.resize(rc == 1 && count > 0 ? static_cast<std::size_t>(count) : 0);
  return rc == 1;
}

void ListSecretsTX(TextUiContext& ctx, std::span<const int> indexes, bool includeArchived) {
  PrintTX(ctx, "  index#\tName");
  PrintTX(ctx, "  ------\t----");
  for (int r : indexes) {
    // Indexes that do not name a shown record are skipped without a message, so a range may name
    // more indexes than there are secrets.
    if (!IsShownRecord(ctx.table, r)) continue;
    if (!includeArchived && (ctx.table.SystemFlags[r] & kArchiveFlag) != 0) continue;
    PrintFTX(ctx, "  %i\t\t%s", r, ctx.table.SysName[r]->c_str());
  }
  PrintBlankTX(ctx);
}

void DisplaySecretsTX(TextUiContext& ctx, std::span<const int> indexes) {
  PrintRuleTX(ctx, '*', 75);
  bool first = true;
  for (int r : indexes) {
    // The display screen always skips archived records, unlike the list screen, which skips them
    // only when includeArchived is false.
    if (!IsShownRecord(ctx.table, r) || (ctx.table.SystemFlags[r] & kArchiveFlag) != 0) continue;
    // The '+' rule goes between two shown records, never before the first; the '*' rules frame the
    // whole output.
    if (!first) PrintRuleTX(ctx, '+', 75);
    first = false;
    DisplayOne(ctx, r);
  }
  PrintRuleTX(ctx, '*', 75);
}

}  // namespace quorvel
