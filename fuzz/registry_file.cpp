// The registry stand-in reader on arbitrary conf files, and the pre-key loading on top of it.
#include <string>

#include "FuzzSupport.h"
#include "dbfile/CipherResources.h"
#include "platform/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  quorvel::fuzz::InputFile file(data, size);
  quorvel::RegistryValues key;
  if (quorvel::OpenRegistryFile(file.path(), key)) {
    std::string value;
    for (const char* name : {"PreKey1", "PreSeed8", "", "#"}) quorvel::QueryRegistryValue(key, name, value);
  }
  static quorvel::CipherState cs;
  quorvel::LoadPreKeysFrom(cs, file.path());
  return 0;
}
