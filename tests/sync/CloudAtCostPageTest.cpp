// Reading the site's uploaded-files pages: where the name column is, codes lower-cased, names
// as received, and pages that are not what we expect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // {name, code}

// Seeds the list with one earlier entry so each case also checks that CacParsePage appends rather
// than replaces, and that its return value counts only the appended rows. For example, a page with
// two file rows must leave three entries and return 2. Only the appended {name, code} pairs are
// returned, in page order.
Files Parse(const std::string& page) {
  std::vector<CloudAtCostFile> list{{"earlier", "kept"}};
  const int rows = CacParsePage(page, list);
  EXPECT_EQ(list.front().name, "earlier");  // rows are appended, never replace the list
  EXPECT_EQ(static_cast<std::size_t>(rows), list.size() - 1);
  Files out;
  for (std::size_t i = 1; i < list.size(); ++i) out.emplace_back(list[i].name, list[i].code);
  return out;
}

// Wraps a heading row and body rows in a whole page, with a LOGOUT link before the table. The
// thead and tbody are split by a newline, so the parser must skip text between tags.
std::string Table(const std::string& head, const std::string& body) {
  return "<html><body><a>LOGOUT</a><table class=\"x\"><thead>" + head + "</thead>\n<tbody>" + body +
         "</tbody></table></body></html>";
}

// The "File Name" heading is the second column here, so a body row needs a second cell before it
// counts as a file.
const std::string kHead = "<tr><th>#</th><th>File Name</th><th>Size</th></tr>";

// `what` is streamed into the failure message. `expected` holds the rows in page order, with codes
// as the parser lower-cases them.
struct PageCase {
  const char* what;
  std::string page;
  Files expected;
};

class CloudAtCostPage : public ::testing::TestWithParam<PageCase> {};

// Each case compares the whole parsed list, so a stray or missing row fails just as a wrong name
// or code does.
TEST_P(CloudAtCostPage, Rows) { EXPECT_EQ(Parse(GetParam().page), GetParam().expected) << GetParam().what; }

// Test names come from the case index because the `what` texts contain spaces. The cases run from
// well-formed pages through tag-name lookalikes to pages cut off or empty, and every broken page
// must yield no rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudAtCostPage,
    ::testing::Values(
        PageCase{"codes on the row tags, mixed case",
                 Table(kHead,
                       "<TR Data-FileCode=\"AbC123\"><td>1</td><td>PASSWD_0.txt</td><td>9</td></TR>\n"
                       "<tr data-filecode=\"zz9\">\n <td>2</td>\n<TD class=n>PasswdSettings.TXT</TD><td>4</td></tr>"),
                 {{"PASSWD_0.txt", "abc123"}, {"PasswdSettings.TXT", "zz9"}}},
        PageCase{"codes inside a cell: each row keeps its own",
                 Table(kHead,
                       "<tr><td><a data-filecode=\"one\">1</a></td><td>A</td></tr>"
                       "<tr><td><a data-filecode=\"two\">2</a></td><td>B</td></tr>"),
                 {{"A", "one"}, {"B", "two"}}},
        PageCase{"name column first, heading with more words, name kept as received",
                 Table("<tr><th class=\"c\">FILE NAME (click)</th><th>#</th></tr>",
                       "<tr data-filecode=\"q\"><td> My &amp; Copy </td><td>1</td></tr>"),
                 {{" My &amp; Copy ", "q"}}},
        PageCase{"a row without a code or without the name cell is not a file",
                 Table(kHead,
                       "<tr><td>1</td><td>no code</td></tr><tr data-filecode=\"c\"><td>2</td></tr>"
                       "<tr data-filecode=\"d\"><td>3</td><td>ok</td></tr>"),
                 {{"ok", "d"}}},
        PageCase{"tag names must end: <thead> is not <th>, <tablex> not a table",
                 "<tablex><thead><tr><th>File Name</th></tr></thead><tbody><tr data-filecode=\"a\"><td>n</td></tr>"
                 "</tbody></tablex>" +
                     Table("<tr><thx>File Name</thx><th>File Name</th></tr>",
                           "<tr data-filecode=\"b\"><tdx>x</tdx><td>first</td><td>second</td></tr>"),
                 {{"first", "b"}}},
        PageCase{"an empty body: the last page", Table(kHead, "\n"), {}},
        PageCase{"no heading names the file column", Table("<tr><th>Name</th></tr>", "<tr data-filecode=\"a\"><td>n</td></tr>"), {}},
        PageCase{"no table at all (the login page)", "<html><form>LOGIN</form></html>", {}},
        PageCase{"no body", "<table><thead>" + kHead + "</thead></table>", {}},
        PageCase{"cut off inside a row",
                 "<table><thead>" + kHead + "</thead><tbody><tr data-filecode=\"a\"><td>1</td><td>PASSWD_0",
                 {}},
        PageCase{"cut off inside the code", Table(kHead, "<tr data-filecode=\"abc><td>1</td><td>x</td></tr>"), {}},
        PageCase{"unclosed open tags", "<table<thead<th>File Name</th></thead><tbody<tr data-filecode=\"a\">", {}},
        PageCase{"empty page", "", {}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvel
