/*
 * Keeps a secret's auxiliary list at two leading entries plus n more, and decides how many
 * auxiliary passwords a user's request leads to. ResizeAuxPasswords adds alternating shown name
 * entries and hidden "Password" entries, or erases from the end, then stamps the list tag.
 * RequestAuxPasswordCount only returns a number, which the caller then resizes with.
 */
#include "store/AuxPasswords.h"

#include <cstdio>

#include "messages/Messages.h"
#include "store/TagTime.h"

namespace quorvel {

std::int32_t ResizeAuxPasswords(AuxList& list, std::int32_t n) {
  if (n < 0 || n > kMaxAuxEntryCount || n % 2 != 0) return list.count;
  if (n == list.count) return list.count;
  const std::tm now = CurrentUtcTag();
  const std::size_t oldEntries = list.entries.size();
  // The two leading entries come first. Taking n = 2 from an empty list grows the entries from 2
  // to 4: index 2 becomes "Extra 1" (shown) and index 3 "Password" (hidden).
  const std::size_t newEntries = static_cast<std::size_t>(n) + 2;
  if (newEntries > oldEntries) {
    list.entries.reserve(newEntries);
    for (std::size_t j = oldEntries; j < newEntries; ++j) {
      const bool odd = (j % 2) == 1;
      AuxEntry e = NewAuxEntry(odd ? kEntryFlagsHidden : kEntryFlagsShown, now);
      if (odd) {
        e.name.assign("Password");
      } else {
        char label[32];
        std::snprintf(label, sizeof label, "Extra %i", static_cast<int>(j / 2));
        e.name.assign(label);
      }
      list.entries.push_back(std::move(e));
    }
  } else {
    // Erasing destroys the entries, and SecretString wipes name and value on the way out.
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(newEntries), list.entries.end());
    list.entries.shrink_to_fit();
  }
  list.tag = now;
  list.count = n;
  return list.count;
}

int RequestAuxPasswordCount(std::string_view name, int current, int wanted) {
  if (wanted > kMaxAuxPasswords) {
    ReportMessage("Too many Auxilary Passwords...\nThe maximum allowed is %i.", kMaxAuxPasswords);
    return current;
  }
  // A negative request is dropped without a message; only a reduction asks first.
  if (wanted < 0) return current;
  if (wanted < current) {
    const SecretString shown(name);
    const int answer = ReportMessage(
        "The number of auxiliary password items that you have selected is less than the number that "
        "was previously specified for %s. If you reduce the number of passwords, all data presently "
        "stored in the deleted passwords will be permanently lost. Are you sure that you wish to "
        "reduce the number of auxiliary passwords?%?",
        shown.c_str());
    if (answer != kIdYes) return current;
  }
  return wanted;
}

}  // namespace quorvel
