// The answer-line parser of the script engine on arbitrary lines.
#include <string_view>

#include "FuzzSupport.h"
#include "tutor/ParseFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  std::string_view line(reinterpret_cast<const char*>(data), size);
  quorvel::ParseFormat format;
  format.set = true;
  format.separators = {" ", ","};
  quorvel::FieldTable table;
  quorvel::ParseFields(line, format, table);
  quorvel::ParseFields(line, quorvel::ParseFormat{}, table);
  return 0;
}
