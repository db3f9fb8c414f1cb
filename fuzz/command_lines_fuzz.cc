// The command lines of show and show-record: the input is the arguments, one
// per line, given to both parsers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/options/record_options.h"
#include "host/options/show_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(bytes[i]));
    }
  }
  std::string error;
  host::RecordOptions recordOptions;
  host::ParseRecordOptions(arguments, recordOptions, error);
  host::ShowOptions showOptions;
  host::ParseShowOptions(arguments, showOptions, error);
  return 0;
}
