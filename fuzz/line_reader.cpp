// The line reader on arbitrary bytes: number and text reads mixed as the first byte says, with
// the text size taken from the second, then the number scan over the raw input.
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "dbfile/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  const unsigned pattern = size > 0 ? data[0] : 0;
  const int textSize = size > 1 ? static_cast<int>(data[1]) - 2 : 25;  // -2 .. 253: zero and below too
  quorvel::fuzz::InputFile file(data, size);

  quorvel::LineReader in;
  if (!in.Open(file.path())) return 0;
  // Reads of size 1 take nothing, so the number of reads is bounded by the input instead.
  for (std::size_t i = 0; i <= size + 2; ++i) {
    const unsigned mode = (pattern >> (i % 4 * 2)) & 3;
    int number = 0;
    if (mode == 0) {
      in.ReadNumber(number);
    } else if (mode == 1) {
      std::string text;
      // A text read never hands back more than size - 1 characters.
      if (in.ReadText(text, textSize) > 0 && text.size() > static_cast<std::size_t>(textSize - 1)) std::abort();
    } else if (mode == 2) {
      quorvel::SecretString text;
      in.ReadText(text, textSize > 0 ? textSize : 1);
    } else {
      quorvel::SecretString text;
      in.ReadLine(text, number, i % 2 ? -1 : textSize);
    }
  }
  int value = 0;
  quorvel::ScanInt15(std::string_view(reinterpret_cast<const char*>(data), size), value);
  return 0;
}
