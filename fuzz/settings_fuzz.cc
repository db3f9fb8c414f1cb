// The settings files, read from whatever bytes they hold: the kit's (the last
// choice made on the setup screen) and the show's window options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/options/show_config.h"
#include "kit/kit_settings.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static fuzz::MemoryFile input;
  const char* path = input.Hold(bytes, size);
  kit::ReadSettingsFile(path);
  host::ShowOptions options;
  std::vector<std::string> warnings;
  host::ReadShowConfig(path, options, warnings);
  return 0;
}
