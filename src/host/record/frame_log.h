// One line of frames.jsonl: what the recorder knows about one output frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct FrameRecord {
  int64_t frame = 0;
  double time = 0.0;  // seconds of virtual time
  int32_t tick = 0;   // TickCount when captured
  int32_t sceneIndex = 0;
  int32_t bound = 0;     // 0 in start-up and shutdown
  bool hasTime = false;  // false: "t" is null
  int32_t t = 0;
  std::string_view mode;  // a plain name such as "13h"
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* palette = nullptr;  // the 768 DAC bytes, 6-bit values
  std::string_view image;            // the PNG's file name; empty: null
};

// Replaces `line` with the record as one JSON object and a newline, keys in
// the order of FrameRecord, with "scene" after "bound": the number of the
// scene the bound belongs to (SceneOfBound), 0 outside the scenes. Reuses the string's storage, so a string that has
// held one line holds the next without allocating.
void FormatFrameLine(const FrameRecord& record, std::string& line);

}  // namespace host
