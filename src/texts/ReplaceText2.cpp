/*
 * Substitutes keyword values into a text in one left-to-right scan, and checks that a text holds
 * each keyword. Replaced values are copied out and never rescanned.
 */
#include "texts/ReplaceText2.h"

#include <new>

#include "messages/Messages.h"

namespace quorvel {

namespace {

// The pair whose keyword starts at text[pos], or -1.
int MatchAt(std::string_view text, std::size_t pos, const TextPairs& pairs) {
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    std::string_view kw = pairs[k].keyword;
    // Earlier pairs win where keywords overlap. An empty keyword is never matched, which keeps the
    // scans below from stepping by zero. substr clips at the end of the text, so a keyword cut off
    // by the end does not match.
    if (!kw.empty() && text.substr(pos, kw.size()) == kw) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

std::optional<SecretString> ReplaceText2(std::string_view text, const TextPairs& pairs) {
  try {
    // First pass sizes the result so the secret-bearing output is built in one wiping buffer.
    std::size_t outSize = 0;
    // Uses the same matching as the copy below, so the reserve is exact: "x SETTINGSLOCATION" with
    // value "/home" sizes to 2 + 5 = 7.
    for (std::size_t i = 0; i < text.size();) {
      int k = MatchAt(text, i, pairs);
      if (k < 0) {
        ++outSize;
        ++i;
      } else {
        outSize += pairs[k].value.size();
        i += pairs[k].keyword.size();
      }
    }
    std::vector<char, WipingAllocator<char>> out;
    out.reserve(outSize);
    for (std::size_t i = 0; i < text.size();) {
      int k = MatchAt(text, i, pairs);
      if (k < 0) {
        out.push_back(text[i]);
        ++i;
      } else {
        out.insert(out.end(), pairs[k].value.begin(), pairs[k].value.end());
        i += pairs[k].keyword.size();
      }
    }
    return SecretString(std::string_view(out.data(), out.size()));
  } catch (const std::bad_alloc&) {
    ReportMessage("out of memory at line %i in ReplaceText2", __LINE__);
    return std::nullopt;
  }
}

int FindMissingKeyword(std::string_view text, const TextPairs& pairs) {
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // An empty keyword counts as missing; -1 means every keyword occurs somewhere in the text.
    if (pairs[k].keyword.empty() || text.find(pairs[k].keyword) == std::string_view::npos) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

}  // namespace quorvel
