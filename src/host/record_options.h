// The command line of show-record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct RecordOptions {
  std::string outputDir;
  int framesPerSecond = 70;
  std::optional<double> seconds;  // press Esc after this much virtual time
  std::optional<double> escAt;    // a scripted Esc press at this time
  bool vga = false;               // passes "-vga" to the show
  std::string dataDir = ".";
  int every = 1;                  // write every Nth frame's picture
  bool noImages = false;          // write no pictures at all
  bool silent = false;            // the silent device instead of the mixer
  int mixingRate = 44100;
};

enum class ParseResult { Run, Help, Error };

extern const char* const RecordUsage;

// Reads `arguments` (without the program name). On Error, `error` holds one
// line without the program name or newline.
ParseResult ParseRecordOptions(const std::vector<std::string>& arguments, RecordOptions& options,
                               std::string& error);

}  // namespace host
