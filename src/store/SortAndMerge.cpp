#include "store/SortAndMerge.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

#include "store/TagTime.h"

namespace quorvel {
namespace {

// Moves `from`'s value and tag into `to` when from's tag is strictly newer; on equal tags the
// kept record's own value stays.
template <class T>
void TakeIfNewer(T& to, std::tm& toTag, T& from, const std::tm& fromTag) {
  if (TagIsNewer(fromTag, toTag)) {
    std::swap(to, from);
    toTag = fromTag;
  }
}

void MergeAuxLists(AuxList& kept, AuxList& other) {
  const std::size_t common = std::min(kept.entries.size(), other.entries.size());
  for (std::size_t j = 0; j < common; ++j) {
    AuxEntry& k = kept.entries[j];
    AuxEntry& o = other.entries[j];
    TakeIfNewer(k.number, k.numberTag, o.number, o.numberTag);
    TakeIfNewer(k.size, k.sizeTag, o.size, o.sizeTag);
    TakeIfNewer(k.flags, k.flagsTag, o.flags, o.flagsTag);
    if (j >= 2) {
      TakeIfNewer(k.name, k.nameTag, o.name, o.nameTag);
      TakeIfNewer(k.value, k.valueTag, o.value, o.valueTag);
    }
  }
}

// Merges records a (earlier in the table) and b (later) with equal names; returns the one kept.
// The other is left for the caller to free.
std::int32_t MergeRecords(SecretTable& t, std::int32_t a, std::int32_t b) {
  const std::tm dateA = RecordDate(t, a);
  const std::tm dateB = RecordDate(t, b);
  if (!(t.IsLive(a) && t.IsLive(b))) return TagIsNewer(dateA, dateB) ? a : b;

  const std::tm listTagA = t.ExData[a] ? t.ExData[a]->tag : ParseTag(nullptr);
  const std::tm listTagB = t.ExData[b] ? t.ExData[b]->tag : ParseTag(nullptr);
  const std::int32_t kept = TagIsNewer(listTagA, listTagB) ? a : b;
  const std::int32_t other = kept == a ? b : a;
  FieldTags& kt = *t.SysTags[kept];
  FieldTags& ot = *t.SysTags[other];

  TakeIfNewer(t.SysName[kept], kt.name, t.SysName[other], ot.name);
  TakeIfNewer(t.SysLocation[kept], kt.location, t.SysLocation[other], ot.location);
  TakeIfNewer(t.SysUN[kept], kt.user, t.SysUN[other], ot.user);
  TakeIfNewer(t.SysPW[kept], kt.password, t.SysPW[other], ot.password);

  const bool otherDateNewer = TagIsNewer(kept == a ? dateB : dateA, kept == a ? dateA : dateB);
  if (otherDateNewer) {
    std::swap(t.SysPWdat[kept], t.SysPWdat[other]);
    kt.record = ot.record;
    t.SystemFlags[kept] = t.SystemFlags[other];
  }
  if (t.ExData[kept] != nullptr && t.ExData[other] != nullptr) {
    MergeAuxLists(*t.ExData[kept], *t.ExData[other]);
  } else if (t.ExData[kept] == nullptr) {
    std::swap(t.ExData[kept], t.ExData[other]);
  }
  return kept;
}

// Reorders records 1 .. count by the permutation `order` (order[k] = old number of new k + 1).
template <class Vector>
void Permute(Vector& v, const std::vector<std::int32_t>& order) {
  Vector sorted(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = std::move(v[order[k]]);
  for (std::size_t k = 0; k < order.size(); ++k) v[k + 1] = std::move(sorted[k]);
}

void SortByName(SecretTable& t) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(t.count));
  std::iota(order.begin(), order.end(), 1);
  // Stable, so that of two equal names the one read later stays later and wins ties.
  std::stable_sort(order.begin(), order.end(), [&t](std::int32_t x, std::int32_t y) {
    return CompareNamesNoCase(t.SysName[x].get(), t.SysName[y].get()) < 0;
  });
  Permute(t.SystemFlags, order);
  Permute(t.SysName, order);
  Permute(t.SysLocation, order);
  Permute(t.SysUN, order);
  Permute(t.SysPW, order);
  Permute(t.SysPWdat, order);
  Permute(t.ExData, order);
  Permute(t.SysTags, order);
}

}  // namespace

int CompareNamesNoCase(const SecretString* a, const SecretString* b) {
  const std::string_view x = a ? a->view() : std::string_view();
  const std::string_view y = b ? b->view() : std::string_view();
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int cx = std::tolower(static_cast<unsigned char>(x[i]));
    const int cy = std::tolower(static_cast<unsigned char>(y[i]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

void SortAndMergeTable(SecretTable& t) {
  if (t.count < 2) return;
  SortByName(t);

  // Fold each run of equal names from its end towards its start, as merging the pairs
  // (i, i + 1) from the end of the table does, then close all gaps in one pass.
  std::vector<bool> dropped(static_cast<std::size_t>(t.count) + 1, false);
  std::int32_t survivor = t.count;
  for (std::int32_t i = t.count - 1; i >= 1; --i) {
    if (CompareNamesNoCase(t.SysName[i].get(), t.SysName[survivor].get()) != 0) {
      survivor = i;
      continue;
    }
    const std::int32_t kept = MergeRecords(t, i, survivor);
    const std::int32_t gone = kept == i ? survivor : i;
    dropped[gone] = true;
    survivor = kept;
  }

  std::int32_t w = 1;
  for (std::int32_t r = 1; r <= t.count; ++r) {
    if (dropped[r]) {
      t.SystemFlags[r] = 0;
      t.SysName[r].reset();
      t.SysLocation[r].reset();
      t.SysUN[r].reset();
      t.SysPW[r].reset();
      t.SysPWdat[r].reset();
      t.ExData[r].reset();
      t.SysTags[r].reset();
      continue;
    }
    if (w != r) {
      t.SystemFlags[w] = t.SystemFlags[r];
      t.SystemFlags[r] = 0;
      t.SysName[w] = std::move(t.SysName[r]);
      t.SysLocation[w] = std::move(t.SysLocation[r]);
      t.SysUN[w] = std::move(t.SysUN[r]);
      t.SysPW[w] = std::move(t.SysPW[r]);
      t.SysPWdat[w] = std::move(t.SysPWdat[r]);
      t.ExData[w] = std::move(t.ExData[r]);
      t.SysTags[w] = std::move(t.SysTags[r]);
    }
    ++w;
  }
  t.count = w - 1;
}

}  // namespace quorvel
