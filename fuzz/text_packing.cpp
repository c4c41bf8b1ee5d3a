// The decoding side of the database fields on arbitrary bytes: 6-bit unpacking in both modes,
// and the hex lines as 32-bit words, 16-bit words and bytes. Text that packs must unpack to
// itself from the packed length alone.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "crypto/HexText.h"
#include "crypto/TextPacking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  std::span<const unsigned char> bytes(data, size);
  std::string_view text(reinterpret_cast<const char*>(data), size);

  for (int mode : {quorvel::kPackMaster, quorvel::kPackStored}) {
    quorvel::SecretString out;
    const int n = quorvel::UnpackText(out, bytes, mode);
    if (n >= 0 && static_cast<std::size_t>(n) != out.size()) std::abort();
    if (n < 0 && !out.empty()) std::abort();
  }

  // The word count a hex line is parsed into comes from its own length, plus a wrong one.
  const std::size_t words = size / 8 + 1;
  std::vector<std::uint32_t> w32(words);
  quorvel::ParseHexWords32(w32, text);
  std::vector<std::uint32_t> w32short(words > 1 ? words - 1 : 1);
  quorvel::ParseHexWords32(w32short, text);
  std::vector<std::uint16_t> w16(size / 4 + 1);
  quorvel::ParseHexWords16(w16, text);
  std::vector<unsigned char> b;
  if (quorvel::ParseHexBytes(b, text) && quorvel::HexFromBytes(b).size() != size) std::abort();

  quorvel::SecureBytes packed;
  const int len = quorvel::PackText(packed, text, quorvel::kPackStored);
  // NUL is the end code, so only text without one comes back whole.
  if (len > 0 && text.find('\0') == std::string_view::npos) {
    quorvel::SecretString back;
    const int n = quorvel::UnpackText(back, std::span<const unsigned char>(packed.data(), static_cast<std::size_t>(len)),
                                      quorvel::kPackStored);
    if (n < 0 || back.view() != text) std::abort();
  }
  return 0;
}
