// Writes an Extended Module (version 1.04): the 336-byte header with its
// order table, the packed patterns, then every instrument with its sample
// headers and its delta-coded sample data.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/little_endian.h"
#include "content/song/xm_module.h"

namespace content {
namespace {

constexpr char XmId[] = "Extended Module: ";
constexpr uint16_t XmVersion = 0x0104;
// Counts from the size field itself: 4 bytes, eight 16-bit words and the 256-byte order table make
// 276. The 60 bytes before it are 17 + 20 + 1 + 20 + 2.
constexpr uint32_t HeaderSizeFromOffset60 = 276;
constexpr uint32_t PatternHeaderSize = 9;
// Must equal what AppendInstrument writes before the sample headers: 33 common bytes, 96 note
// mappings, 96 envelope point bytes, 2 point counts, 6 sustain and loop indices, 2 envelope types,
// 4 vibrato bytes, 2 for fadeout and 22 reserved, 263 in total.
constexpr uint32_t InstrumentHeaderSize = 263;
// The part shared by both kinds of instrument: 4 size, 22 name, 1 type, 2 sample count and 4
// sample header size.
constexpr uint32_t EmptyInstrumentHeaderSize = 33;
constexpr uint32_t SampleHeaderSize = 40;
constexpr size_t EnvelopePoints = 12;
constexpr size_t SamplesPerInstrument = 16;

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::invalid_argument("XM writer: " + what);
}

// A text field of fixed width, cut or padded with zeros.
void AppendText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Relies on CheckModule having run: the narrowing casts below lose nothing because the counts,
// speed, tempo and restart are already in range.
void AppendHeader(std::vector<uint8_t>& out, const XmModule& module) {
  AppendText(out, XmId, 17);
  AppendText(out, module.name, 20);
  out.push_back(0x1A);
  AppendText(out, module.tracker, 20);
  AppendLe16(out, XmVersion);
  AppendLe32(out, HeaderSizeFromOffset60);
  AppendLe16(out, static_cast<uint16_t>(module.orders.size()));
  AppendLe16(out, static_cast<uint16_t>(module.restart));
  AppendLe16(out, static_cast<uint16_t>(module.channels));
  AppendLe16(out, static_cast<uint16_t>(module.patterns.size()));
  AppendLe16(out, static_cast<uint16_t>(module.instruments.size()));
  AppendLe16(out, module.linearFrequencies ? 1 : 0);
  AppendLe16(out, static_cast<uint16_t>(module.speed));
  AppendLe16(out, static_cast<uint16_t>(module.bpm));
  // The table has a fixed 256 entries whatever the song length; the length written above tells a
  // reader how many count.
  for (size_t i = 0; i < 256; ++i) out.push_back(i < module.orders.size() ? module.orders[i] : 0);
}

// One cell, packed: a mask byte 0x80 | flags, then the flagged bytes. A cell
// that uses all five bytes is written plain, which is one byte shorter.
void AppendCell(std::vector<uint8_t>& out, const XmCell& cell) {
  // Bit i of the mask stands for bytes[i], so this order is part of the format. A note and
  // instrument alone, 49 and 1, give mask 0x03 and the bytes 0x83, 49, 1; an empty cell is the
  // single byte 0x80.
  const uint8_t bytes[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter};
  uint8_t mask = 0;
  for (int i = 0; i < 5; ++i)
    if (bytes[i] != 0) mask |= static_cast<uint8_t>(1 << i);
  // The plain form needs no marker: its first byte is the note, at most 97 after AppendPattern's
  // check, so its high bit is clear and it can't be mistaken for a mask.
  if (mask == 0x1F) {
    out.insert(out.end(), bytes, bytes + 5);
    return;
  }
  out.push_back(static_cast<uint8_t>(0x80 | mask));
  for (int i = 0; i < 5; ++i)
    if (bytes[i] != 0) out.push_back(bytes[i]);
}

void AppendPattern(std::vector<uint8_t>& out, const XmPattern& pattern, int channels, size_t index) {
  const std::string where = "pattern " + std::to_string(index);
  Require(pattern.rows >= 1 && pattern.rows <= 256, where + " has " + std::to_string(pattern.rows) + " rows (1-256)");
  // The row range is tested first, so the product can't come from a negative count. Cells made for
  // a different channel count fail here instead of shifting every following row.
  Require(pattern.cells.size() == static_cast<size_t>(pattern.rows) * channels,
          where + " holds " + std::to_string(pattern.cells.size()) + " cells, not rows x channels");
  for (const XmCell& cell : pattern.cells) {
    Require(cell.note <= XmKeyOff, where + " has note " + std::to_string(cell.note) + " (0-97)");
    Require(cell.effect <= 35, where + " has effect type " + std::to_string(cell.effect) + " (0-35)");
  }

  // Packed into a buffer of its own because the header in front of the data must state the packed
  // size.
  std::vector<uint8_t> data;
  const bool empty =
      std::all_of(pattern.cells.begin(), pattern.cells.end(), [](const XmCell& cell) { return cell == XmCell{}; });
  // Skipping the cells saves one 0x80 byte for each: 64 rows of 14 channels would otherwise take
  // 896 bytes.
  if (!empty)
    for (const XmCell& cell : pattern.cells) AppendCell(data, cell);
  // The size field has 16 bits, and large patterns can exceed it: 256 rows of 64 full channels
  // need 81920 bytes.
  Require(data.size() <= 0xFFFF, where + " packs to " + std::to_string(data.size()) + " bytes (at most 65535)");

  AppendLe32(out, PatternHeaderSize);
  out.push_back(0);  // packing type
  AppendLe16(out, static_cast<uint16_t>(pattern.rows));
  AppendLe16(out, static_cast<uint16_t>(data.size()));  // 0: an empty pattern without data
  out.insert(out.end(), data.begin(), data.end());
}

void AppendEnvelopePoints(std::vector<uint8_t>& out, const XmEnvelope& envelope) {
  // Writes 12 points, 48 bytes, however many are in use, since the header size is fixed. The real
  // count is stored separately by AppendInstrument.
  for (size_t i = 0; i < EnvelopePoints; ++i) {
    const XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
    AppendLe16(out, point.tick);
    AppendLe16(out, point.value);
  }
}

// Bit 0 switches the envelope on, bit 1 adds sustain and bit 2 the loop, so a sustained envelope
// without a loop gives 3. Without points the other flags are dropped and the result is 0.
uint8_t EnvelopeType(const XmEnvelope& envelope) {
  if (envelope.points.empty()) return 0;
  return static_cast<uint8_t>(1 | (envelope.sustain ? 2 : 0) | (envelope.loop ? 4 : 0));
}

uint32_t BytesPerFrame(const XmSample& sample) { return sample.sixteenBit ? 2 : 1; }

void AppendSampleHeader(std::vector<uint8_t>& out, const XmSample& sample) {
  // Lengths and loop bounds are kept in frames but stored in bytes; a loop start of 128 frames
  // becomes 256 in a 16-bit sample.
  const uint32_t scale = BytesPerFrame(sample);
  AppendLe32(out, static_cast<uint32_t>(sample.frames.size()) * scale);
  AppendLe32(out, sample.loopStart * scale);
  AppendLe32(out, sample.loopLength * scale);
  out.push_back(sample.volume);
  out.push_back(static_cast<uint8_t>(sample.finetune));
  // The loop mode sits in the low bits and 0x10 marks 16-bit data, so a forward loop over 16-bit
  // frames gives 0x11.
  out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(sample.loop) | (sample.sixteenBit ? 0x10 : 0)));
  out.push_back(sample.panning);
  out.push_back(static_cast<uint8_t>(sample.relativeNote));
  out.push_back(0);  // reserved
  AppendText(out, sample.name, 22);
}

// Sample data as differences from the previous frame, wrapping at 8 or 16 bits.
void AppendSampleData(std::vector<uint8_t>& out, const XmSample& sample) {
  // Restarts at 0 for each sample, so the first delta is the first frame's own value and samples
  // decode independently.
  uint16_t previous = 0;
  for (int16_t frame : sample.frames) {
    const uint16_t value = static_cast<uint16_t>(frame);
    // A jump from -128 to 127 is a delta of 255, stored as 0xFF in an 8-bit sample. A reader
    // adding it as -1 wraps from -128 back to 127, so large jumps survive.
    const uint16_t delta = static_cast<uint16_t>(value - previous);
    previous = value;
    if (sample.sixteenBit)
      AppendLe16(out, delta);
    else
      out.push_back(static_cast<uint8_t>(delta));
  }
}

// Runs before any byte of the instrument is appended. Messages count instruments from 1, as
// pattern cells do, where 0 means none.
void CheckInstrument(const XmInstrument& instrument, size_t index) {
  const std::string where = "instrument " + std::to_string(index + 1);
  Require(instrument.samples.size() <= SamplesPerInstrument,
          where + " has " + std::to_string(instrument.samples.size()) + " samples (at most 16)");
  Require(instrument.volumeEnvelope.points.size() <= EnvelopePoints &&
              instrument.panningEnvelope.points.size() <= EnvelopePoints,
          where + " has an envelope of more than 12 points");
  // An instrument without samples is exempt: its map still holds zeros by default, and
  // AppendInstrument doesn't write it.
  for (uint8_t sampleIndex : instrument.noteSample)
    Require(instrument.samples.empty() || sampleIndex < instrument.samples.size(),
            where + " maps a note to sample " + std::to_string(sampleIndex) + ", which it does not have");
  for (const XmSample& sample : instrument.samples) {
    Require(sample.volume <= 64, where + " has a sample of volume " + std::to_string(sample.volume) + " (0-64)");
    Require(sample.sixteenBit || std::all_of(sample.frames.begin(), sample.frames.end(),
                                             [](int16_t v) { return v >= -128 && v <= 127; }),
            where + " has an 8-bit sample with a value outside -128..127");
  }
}

void AppendInstrument(std::vector<uint8_t>& out, const XmInstrument& instrument, size_t index) {
  CheckInstrument(instrument, index);
  const bool hasSamples = !instrument.samples.empty();
  AppendLe32(out, hasSamples ? InstrumentHeaderSize : EmptyInstrumentHeaderSize);
  AppendText(out, instrument.name, 22);
  out.push_back(0);  // type
  AppendLe16(out, static_cast<uint16_t>(instrument.samples.size()));
  AppendLe32(out, SampleHeaderSize);
  // The header ends here at the 33 bytes announced above, so the next instrument follows directly.
  if (!hasSamples) return;

  out.insert(out.end(), instrument.noteSample.begin(), instrument.noteSample.end());
  const XmEnvelope& volume = instrument.volumeEnvelope;
  const XmEnvelope& panning = instrument.panningEnvelope;
  AppendEnvelopePoints(out, volume);
  AppendEnvelopePoints(out, panning);
  out.push_back(static_cast<uint8_t>(volume.points.size()));
  out.push_back(static_cast<uint8_t>(panning.points.size()));
  // The two envelopes' indices are grouped by envelope, three bytes each, while the point counts
  // before and the types after are paired by kind.
  for (const XmEnvelope* envelope : {&volume, &panning}) {
    out.push_back(envelope->sustainPoint);
    out.push_back(envelope->loopStart);
    out.push_back(envelope->loopEnd);
  }
  out.push_back(EnvelopeType(volume));
  out.push_back(EnvelopeType(panning));
  out.push_back(instrument.vibratoType);
  out.push_back(instrument.vibratoSweep);
  out.push_back(instrument.vibratoDepth);
  out.push_back(instrument.vibratoRate);
  AppendLe16(out, instrument.fadeout);
  out.insert(out.end(), 22, 0);  // reserved

  // All sample headers come before the first sample's data, hence two loops. Both must keep the
  // same order, since a reader matches data to headers by position and length.
  for (const XmSample& sample : instrument.samples) AppendSampleHeader(out, sample);
  for (const XmSample& sample : instrument.samples) AppendSampleData(out, sample);
}

void CheckModule(const XmModule& module) {
  Require(module.channels >= 1 && module.channels <= 64, std::to_string(module.channels) + " channels (1-64)");
  // Rejecting an empty order list first also leaves at least position 0 valid for the restart
  // check that follows.
  Require(!module.orders.empty() && module.orders.size() <= 256,
          "song length " + std::to_string(module.orders.size()) + " (1-256)");
  Require(module.restart >= 0 && module.restart < static_cast<int>(module.orders.size()),
          "restart position " + std::to_string(module.restart) + " outside the song");
  Require(module.patterns.size() <= 256, std::to_string(module.patterns.size()) + " patterns (at most 256)");
  Require(module.instruments.size() <= 128, std::to_string(module.instruments.size()) + " instruments (at most 128)");
  Require(module.speed >= 1 && module.speed <= 31, "speed " + std::to_string(module.speed) + " (1-31)");
  Require(module.bpm >= 32 && module.bpm <= 255, "BPM " + std::to_string(module.bpm) + " (32-255)");
}

}  // namespace

XmPattern XmModule::EmptyPattern(int rows) const {
  XmPattern pattern;
  pattern.rows = rows;
  // Uses the channel count at the time of the call. If channels changes afterwards, AppendPattern
  // rejects the pattern for its cell count.
  pattern.cells.assign(static_cast<size_t>(rows) * channels, XmCell{});
  return pattern;
}

std::vector<uint8_t> WriteXm(const XmModule& module) {
  // Module-wide limits come first because the header is written from them. Patterns and
  // instruments are checked as each is reached; a failure there throws and discards the partial
  // output, so callers never receive a truncated module.
  CheckModule(module);
  std::vector<uint8_t> out;
  AppendHeader(out, module);
  for (size_t i = 0; i < module.patterns.size(); ++i) AppendPattern(out, module.patterns[i], module.channels, i);
  for (size_t i = 0; i < module.instruments.size(); ++i) AppendInstrument(out, module.instruments[i], i);
  return out;
}

}  // namespace content
