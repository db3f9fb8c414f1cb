// A small reader of RIFF/WAVE files for tests: walks the chunks and keeps
// the format fields and the 16-bit samples.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/little_endian.h"

namespace test_wav {

// The fields hold what was read even when valid is false, so a test should check valid first.
struct ParsedWav {
  bool valid = false;
  uint32_t riffSize = 0;
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<int16_t> samples;
};

// A small reader of the canonical RIFF/WAVE layout: walks the chunks.
inline ParsedWav ParseWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ParsedWav wav;
  // The first chunk starts after these 12 bytes: "RIFF", the size and "WAVE".
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return wav;
  }
  wav.riffSize = ReadLe32(bytes.data() + 4);
  size_t at = 12;
  bool haveFormat = false, haveData = false;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = ReadLe32(chunk + 4);
    // A chunk that claims more bytes than the file has ends the walk with valid still false. The
    // reads below rely on this check.
    if (at + 8 + size > bytes.size()) return wav;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      wav.format = ReadLe16(chunk + 8);
      wav.channels = ReadLe16(chunk + 10);
      wav.rate = ReadLe32(chunk + 12);
      wav.byteRate = ReadLe32(chunk + 16);
      wav.blockAlign = ReadLe16(chunk + 20);
      wav.bitsPerSample = ReadLe16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // An odd last byte makes no sample and is left out.
      for (uint32_t i = 0; i + 1 < size; i += 2) {
        wav.samples.push_back(static_cast<int16_t>(ReadLe16(chunk + 8 + i)));
      }
      haveData = true;
    }
    // Chunks are padded to an even length that their size does not include: size 5 moves on by 8 +
    // 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  // The RIFF size leaves out its own 8-byte header, so a file of 244 bytes must state 236.
  wav.valid = haveFormat && haveData && wav.riffSize + 8 == bytes.size();
  return wav;
}

}  // namespace test_wav
