// Makes the data set of the comparison script: a data folder BASE/passwdData with N generated
// secrets at the given hash cycles, and the same secrets as KeePass XML for keepassxc-cli import.
//   make_bench_vault_tool BASE N CYCLES XML
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchDatabase.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  using namespace quorvel::bench;
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s BASE N CYCLES XML\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[2]);
  const int cycles = std::atoi(argv[3]);
  if (n <= 0 || cycles < 1 || cycles > 31 || !MakeDataFolder(argv[1], n, cycles)) {
    std::fprintf(stderr, "cannot make the data folder\n");
    return 1;
  }
  BenchSession s;
  FillTable(s.table, n);
  std::ofstream xml(argv[4]);
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<KeePassFile>\n<Meta><Generator>bench</Generator>"
         "</Meta>\n<Root>\n<Group>\n<Name>Root</Name>\n";
  auto text = [](const SecretPtr& p) { return std::string(p ? p->view() : std::string_view()); };
  for (std::int32_t r = 1; r <= s.table.count; ++r) {
    // Generated names and values need no XML escaping except '&'.
    std::string pw = text(s.table.SysPW[r]);
    for (std::size_t at = pw.find('&'); at != std::string::npos; at = pw.find('&', at + 5)) pw.replace(at, 1, "&amp;");
    xml << "<Entry><String><Key>Title</Key><Value>" << text(s.table.SysName[r]) << "</Value></String>"
        << "<String><Key>UserName</Key><Value>" << text(s.table.SysUN[r]) << "</Value></String>"
        << "<String><Key>Password</Key><Value>" << pw << "</Value></String>"
        << "<String><Key>URL</Key><Value>" << text(s.table.SysLocation[r]) << "</Value></String></Entry>\n";
  }
  xml << "</Group>\n</Root>\n</KeePassFile>\n";
  return xml ? 0 : 1;
}
