// Reads one page of the site's uploaded-files list. The page is searched on a lower-cased copy
// (tags and codes in any case); the file name is cut from the page as received, at the same place.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {

namespace {

constexpr std::string_view kFileNameHeading = "file name";
constexpr std::string_view kCodeAttribute = "data-filecode=\"";

struct Element {
  std::size_t start;         // where the open tag begins
  std::size_t contentBegin;  // after the open tag's ">"
  std::size_t contentEnd;    // where the close tag begins
  std::size_t end;           // after the close tag's name
};

bool EndsTagName(std::string_view text, std::size_t at, std::size_t limit) {
  if (at >= limit) return false;
  const char c = text[at];
  return c == '>' || std::isspace(static_cast<unsigned char>(c));
}

// The first occurrence of tag in [from, limit) that is the whole tag name ("<th" is not "<thead").
std::optional<std::size_t> FindTag(std::string_view text, std::string_view tag, std::size_t from, std::size_t limit) {
  while (from < limit) {
    const std::size_t at = text.substr(0, limit).find(tag, from);
    if (at == std::string_view::npos) return std::nullopt;
    if (EndsTagName(text, at + tag.size(), limit)) return at;
    from = at + 1;
  }
  return std::nullopt;
}

// The next open..close element inside [from, limit); every search stays inside the limit.
std::optional<Element> FindElement(std::string_view text, std::string_view open, std::string_view close,
                                   std::size_t from, std::size_t limit) {
  const std::optional<std::size_t> start = FindTag(text, open, from, limit);
  if (!start) return std::nullopt;
  const std::size_t gt = text.substr(0, limit).find('>', *start + open.size());
  if (gt == std::string_view::npos) return std::nullopt;
  const std::optional<std::size_t> closeAt = FindTag(text, close, gt + 1, limit);
  if (!closeAt) return std::nullopt;
  return Element{*start, gt + 1, *closeAt, *closeAt + close.size()};
}

// The 0-based column whose heading starts with "file name"; none when the head has no such cell.
std::optional<int> FileNameColumn(std::string_view lower, const Element& head) {
  std::size_t from = head.contentBegin;
  for (int column = 0;; ++column) {
    const std::optional<Element> cell = FindElement(lower, "<th", "</th", from, head.contentEnd);
    if (!cell) return std::nullopt;
    if (lower.substr(cell->contentBegin, cell->contentEnd - cell->contentBegin).starts_with(kFileNameHeading)) {
      return column;
    }
    from = cell->end;
  }
}

// The code sits in the row (on its tag or in a cell); a row without one is not a file.
std::optional<std::string> RowCode(std::string_view lower, const Element& row) {
  const std::string_view inRow = lower.substr(row.start, row.contentEnd - row.start);
  const std::size_t at = inRow.find(kCodeAttribute);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t begin = at + kCodeAttribute.size();
  const std::size_t quote = inRow.find('"', begin);
  if (quote == std::string_view::npos) return std::nullopt;
  return std::string(inRow.substr(begin, quote - begin));
}

}  // namespace

int CacParsePage(std::string_view page, std::vector<CloudAtCostFile>& list) {
  std::string lower(page);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  const std::optional<Element> table = FindElement(lower, "<table", "</table", 0, lower.size());
  if (!table) return 0;
  const std::optional<Element> head = FindElement(lower, "<thead", "</thead", table->contentBegin, table->contentEnd);
  if (!head) return 0;
  const std::optional<int> column = FileNameColumn(lower, *head);
  if (!column) return 0;
  const std::optional<Element> body = FindElement(lower, "<tbody", "</tbody", table->contentBegin, table->contentEnd);
  if (!body) return 0;

  int rows = 0;
  std::size_t from = body->contentBegin;
  while (const std::optional<Element> row = FindElement(lower, "<tr", "</tr", from, body->contentEnd)) {
    from = row->end;
    const std::optional<std::string> code = RowCode(lower, *row);
    if (!code) continue;
    std::optional<Element> cell;
    std::size_t cellFrom = row->contentBegin;
    for (int i = 0; i <= *column; ++i) {
      cell = FindElement(lower, "<td", "</td", cellFrom, row->contentEnd);
      if (!cell) break;
      cellFrom = cell->end;
    }
    if (!cell) continue;
    list.push_back({std::string(page.substr(cell->contentBegin, cell->contentEnd - cell->contentBegin)), *code});
    ++rows;
  }
  return rows;
}

}  // namespace quorvel
