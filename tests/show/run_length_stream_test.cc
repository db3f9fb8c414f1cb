#include "show/run_length_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The code read one byte after the other, as it is defined.
Bytes DecodeByDefinition(const Bytes& stream) {
  Bytes decoded;
  for (size_t i = 0; i < stream.size(); ++i) {
    const uint8_t code = stream[i];
    if (code <= 0xE0) {
      decoded.push_back(code);
    } else if (i + 1 < stream.size()) {
      decoded.insert(decoded.end(), code & 0x1F, stream[++i]);
    }
  }
  return decoded;
}

// Decodes into exactly the room asked for, from a stream held in exactly its
// own bytes, so that a sanitizer sees any access past either.
Bytes Decode(const Bytes& stream, size_t limit) {
  const Bytes in(stream);
  Bytes out(RunLengthRoom(in.size(), limit));
  const size_t count = DecodeRunLengthStream(in.data(), in.size(), out.data(), limit);
  out.resize(std::min(count, out.size()));
  return out;
}

// Streams whose high bytes come in stretches of every length, so that codes
// and values alternate across the 64-byte blocks in both phases.
struct Mix {
  const char* name;
  int highPercent;  // chance that a byte is above 0xE0
};
constexpr Mix Mixes[] = {{"mostly literals", 5}, {"even", 50}, {"mostly high bytes", 90}};

Bytes RandomStream(std::mt19937& random, size_t size, int highPercent) {
  Bytes stream(size);
  for (uint8_t& byte : stream) {
    const bool high = static_cast<int>(random() % 100) < highPercent;
    byte = static_cast<uint8_t>(high ? 0xE1 + random() % 31 : random() % 0xE1);
  }
  return stream;
}

TEST(RunLengthStreamTest, DecodesAsTheCodeIsDefinedAtEverySizeAndMix) {
  std::mt19937 random(11);
  for (const Mix& mix : Mixes) {
    for (size_t size = 0; size <= 400; ++size) {
      for (int repeat = 0; repeat < 4; ++repeat) {
        const Bytes stream = RandomStream(random, size, mix.highPercent);
        ASSERT_EQ(Decode(stream, size_t{1} << 20), DecodeByDefinition(stream))
            << mix.name << ", " << size << " bytes, repeat " << repeat;
      }
    }
  }
}

// Long stretches of literals and of high bytes, with their ends at every
// place of a block.
TEST(RunLengthStreamTest, DecodesLongStretchesEndingAnywhereInABlock) {
  for (size_t literals = 60; literals <= 200; literals += 7) {
    for (size_t high = 1; high <= 130; ++high) {
      Bytes stream(literals, 0x41);
      stream.insert(stream.end(), high, 0xE3);
      stream.insert(stream.end(), 90, 0x07);
      ASSERT_EQ(Decode(stream, size_t{1} << 20), DecodeByDefinition(stream))
          << literals << " literals, then " << high << " high bytes";
    }
  }
}

// Past the limit the decoder stops, and its count says that the stream
// holds more; up to it, it decodes everything.
TEST(RunLengthStreamTest, CountPassesTheLimitOnlyForAStreamThatDecodesPastIt) {
  std::mt19937 random(5);
  for (const Mix& mix : Mixes) {
    for (size_t size : {50, 200, 1000, 5000}) {
      const Bytes stream = RandomStream(random, size, mix.highPercent);
      const size_t whole = DecodeByDefinition(stream).size();
      for (size_t limit : {size_t{0}, whole / 3, whole - 1, whole, whole + 1}) {
        const Bytes in(stream);
        Bytes out(RunLengthRoom(in.size(), limit));
        const size_t count = DecodeRunLengthStream(in.data(), in.size(), out.data(), limit);
        EXPECT_EQ(count > limit, whole > limit) << mix.name << ", " << size << " bytes, limit " << limit;
        if (whole <= limit) {
          EXPECT_EQ(count, whole) << mix.name << ", " << size << " bytes";
        }
      }
    }
  }
}

}  // namespace
