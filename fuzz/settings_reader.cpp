// The settings reader on arbitrary bytes, as the local and as the remote kind.
#include "FuzzSupport.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  quorvel::fuzz::InputFile file(data, size);
  for (int kind : {quorvel::kSettingsKindLocal, quorvel::kSettingsKindRemote}) {
    quorvel::SettingsState state;
    quorvel::ReadSettings(file.path(), kind, state);
  }
  return 0;
}
