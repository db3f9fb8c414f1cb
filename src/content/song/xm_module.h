// An Extended Module held in memory, and its writer. Tests build small
// modules with it; the show's own song is composed into one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr uint8_t XmKeyOff = 97;

struct XmCell {
  uint8_t note = 0;        // 0 none, 1-96 (49 = C-4), 97 key off
  uint8_t instrument = 0;  // 0 none, 1-128
  uint8_t volume = 0;      // volume column byte (0x10-0x50 sets volume 0-64)
  uint8_t effect = 0;      // effect type 0-35
  uint8_t parameter = 0;
  friend bool operator==(const XmCell&, const XmCell&) = default;
};

struct XmPattern {
  int rows = 64;
  std::vector<XmCell> cells;  // rows x channels, row by row
  XmCell& At(int row, int channel, int channels) { return cells[row * channels + channel]; }
};

struct XmEnvelopePoint {
  uint16_t tick = 0;
  uint16_t value = 0;  // 0-64 (volume) or 0-64 around 32 (panning)
};

struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;  // at most 12; empty = off
  uint8_t sustainPoint = 0, loopStart = 0, loopEnd = 0;
  bool sustain = false, loop = false;
};

enum class XmLoop : uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct XmSample {
  std::string name;
  bool sixteenBit = false;
  std::vector<int16_t> frames;             // 8-bit samples use the range -128..127
  uint32_t loopStart = 0, loopLength = 0;  // in frames
  XmLoop loop = XmLoop::None;
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relativeNote = 0;
};

struct XmInstrument {
  std::string name;
  std::vector<XmSample> samples;         // may be empty
  std::array<uint8_t, 96> noteSample{};  // sample for each note
  XmEnvelope volumeEnvelope, panningEnvelope;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  uint16_t fadeout = 0;
};

struct XmModule {
  std::string name;
  std::string tracker = "show-data";
  int channels = 14;
  int speed = 6;
  int bpm = 125;
  int restart = 0;
  bool linearFrequencies = true;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;

  // A pattern of `rows` empty rows for this module's channel count.
  XmPattern EmptyPattern(int rows) const;
};

// The module as an Extended Module file (version 1.04). Throws
// std::invalid_argument naming the field when the module cannot be written
// (counts, rows, notes or sample values out of the format's range).
std::vector<uint8_t> WriteXm(const XmModule& module);

}  // namespace content
