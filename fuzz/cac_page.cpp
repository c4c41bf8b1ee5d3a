// The Cloud at Cost listing page reader on arbitrary bytes: it must only ever hand back rows
// cut from the page itself, codes without their closing quote, and count what it appended.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sync/cloudatcost/CloudAtCostBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  std::vector<quorvel::CloudAtCostFile> list(1);
  const int rows = quorvel::CacParsePage(page, list);
  if (rows < 0 || list.size() != static_cast<std::size_t>(rows) + 1) std::abort();
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (page.find(list[i].name) == std::string_view::npos) std::abort();
    if (list[i].code.find('"') != std::string::npos || list[i].code.size() > size) std::abort();
  }
  return 0;
}
