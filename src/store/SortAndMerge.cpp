#include "store/SortAndMerge.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/SecureMemory.h"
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

// One record lifted out of the vectors while a permutation cycle is rotated.
struct HeldRecord {
  std::uint8_t flags = 0;
  SecretPtr name, location, user, password, date;
  std::unique_ptr<AuxList> list;
  std::unique_ptr<FieldTags> tags;
};

HeldRecord Lift(SecretTable& t, std::int32_t r) {
  HeldRecord h;
  h.flags = t.SystemFlags[r];
  h.name = std::move(t.SysName[r]);
  h.location = std::move(t.SysLocation[r]);
  h.user = std::move(t.SysUN[r]);
  h.password = std::move(t.SysPW[r]);
  h.date = std::move(t.SysPWdat[r]);
  h.list = std::move(t.ExData[r]);
  h.tags = std::move(t.SysTags[r]);
  return h;
}

void Place(SecretTable& t, std::int32_t r, HeldRecord&& h) {
  t.SystemFlags[r] = h.flags;
  t.SysName[r] = std::move(h.name);
  t.SysLocation[r] = std::move(h.location);
  t.SysUN[r] = std::move(h.user);
  t.SysPW[r] = std::move(h.password);
  t.SysPWdat[r] = std::move(h.date);
  t.ExData[r] = std::move(h.list);
  t.SysTags[r] = std::move(h.tags);
}

// Moves record `from` into the empty slot `to` across all vectors.
void MoveRecord(SecretTable& t, std::int32_t from, std::int32_t to) {
  Place(t, to, Lift(t, from));
  t.SystemFlags[from] = 0;
}

// Puts the records in the order given (order[k] is the record that becomes number k + 1),
// rotating each cycle of the permutation in place.
void Reorder(SecretTable& t, const std::vector<std::int32_t>& order) {
  std::vector<bool> placed(order.size(), false);
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start] || order[start] == static_cast<std::int32_t>(start) + 1) continue;
    HeldRecord held = Lift(t, static_cast<std::int32_t>(start) + 1);
    std::size_t k = start;
    while (static_cast<std::size_t>(order[k] - 1) != start) {
      MoveRecord(t, order[k], static_cast<std::int32_t>(k) + 1);
      placed[k] = true;
      k = static_cast<std::size_t>(order[k] - 1);
    }
    Place(t, static_cast<std::int32_t>(k) + 1, std::move(held));
    placed[k] = true;
  }
}

// tolower of the "C" locale the program runs in, without a library call per character.
inline int FoldCase(char c) {
  const int u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

// The names folded to lower case once each, side by side in one wiped buffer, and a sort key per
// record that carries the first sixteen folded bytes itself: most comparisons end on those two
// numbers without leaving the key array (names share their first eight bytes often enough,
// "www.", "https://", "Bank of "), and the rest compare two folded slices with memcmp.
class FoldedNames {
 public:
  struct Key {
    std::uint64_t high;  // folded bytes 0-7, big-endian, zero-padded
    std::uint64_t low;   // folded bytes 8-15
    std::uint32_t offset;
    std::uint32_t length;
    std::int32_t record;
  };

  explicit FoldedNames(const SecretTable& t) {
    std::size_t total = 0;
    for (std::int32_t r = 1; r <= t.count; ++r) total += t.SysName[r] ? t.SysName[r]->view().size() : 0;
    folded_.resize(total);
    keys_.resize(static_cast<std::size_t>(t.count));
    std::size_t at = 0;
    for (std::int32_t r = 1; r <= t.count; ++r) {
      const std::string_view name = t.SysName[r] ? t.SysName[r]->view() : std::string_view();
      std::uint64_t high = 0;
      std::uint64_t low = 0;
      for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(FoldCase(name[i]));
        folded_[at + i] = c;
        if (i < 8) {
          high |= std::uint64_t{c} << (56 - 8 * i);
        } else if (i < 16) {
          low |= std::uint64_t{c} << (56 - 8 * (i - 8));
        }
      }
      keys_[static_cast<std::size_t>(r - 1)] = {high, low, static_cast<std::uint32_t>(at),
                                               static_cast<std::uint32_t>(name.size()), r};
      at += name.size();
    }
  }

  // Case-insensitive order; a shorter name first when it is a prefix of the other.
  int Compare(const Key& x, const Key& y) const {
    if (x.high != y.high) return x.high < y.high ? -1 : 1;
    if (x.low != y.low) return x.low < y.low ? -1 : 1;
    const std::uint32_t n = std::min(x.length, y.length);
    if (n > 16) {
      const int c = std::memcmp(folded_.data() + x.offset + 16, folded_.data() + y.offset + 16, n - 16);
      if (c != 0) return c < 0 ? -1 : 1;
    }
    if (x.length == y.length) return 0;
    return x.length < y.length ? -1 : 1;
  }

  // Stable, so that of two equal names the one read later stays later and wins ties.
  void Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [this](const Key& x, const Key& y) { return Compare(x, y) < 0; });
  }

  const std::vector<Key>& keys() const { return keys_; }

 private:
  SecureBytes folded_;
  std::vector<Key> keys_;
};

}  // namespace

void SortAndMergeTable(SecretTable& t) {
  if (t.count < 2) return;
  FoldedNames names(t);
  names.Sort();
  const auto& keys = names.keys();
  {
    std::vector<std::int32_t> order(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].record;
    Reorder(t, order);
  }

  // Fold each run of equal names from its end towards its start, as merging the pairs
  // (i, i + 1) from the end of the table does, then close all gaps in one pass. Record i is now
  // keys[i - 1].
  std::vector<bool> dropped(static_cast<std::size_t>(t.count) + 1, false);
  std::int32_t survivor = t.count;
  for (std::int32_t i = t.count - 1; i >= 1; --i) {
    if (names.Compare(keys[static_cast<std::size_t>(i - 1)], keys[static_cast<std::size_t>(i)]) != 0) {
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
      Lift(t, r);  // wiped and freed as it goes out of scope
      t.SystemFlags[r] = 0;
      continue;
    }
    if (w != r) MoveRecord(t, r, w);
    ++w;
  }
  t.count = w - 1;
}

int CompareViewsNoCase(std::string_view x, std::string_view y) {
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int cx = FoldCase(x[i]);
    const int cy = FoldCase(y[i]);
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

int CompareNamesNoCase(const SecretString* a, const SecretString* b) {
  return CompareViewsNoCase(a ? a->view() : std::string_view(), b ? b->view() : std::string_view());
}

}  // namespace quorvel
