// The memory-image loader on arbitrary images: the directory, names, sizes and inflation.
#include <string>

#include "FuzzSupport.h"
#include "texts/MemFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  std::span<const unsigned char> image(data, size);
  for (const char* name : {"tutorDB.txt", "SettingsResetREADME.txt", ""}) {
    std::string out;
    std::size_t length = 99;
    const int rc = quorvel::LoadMemDir(image, name, out, length);
    if (rc == quorvel::kMemDirOk ? out.size() != length : (!out.empty() || length != 0)) std::abort();
  }
  return 0;
}
