/*
 * Turns samples into little-endian bytes behind a 44-byte header that is written twice: by Open
 * with a data size of 0, and by Finish with the real one. The calls go Open, then samples or
 * silence, then Finish. Write errors are remembered by file_, which ends the sample loops early
 * and makes Finish return false.
 */
#include "host/record/wav_writer.h"

#include <cstring>

#include "common/little_endian.h"

namespace host {
namespace {

constexpr size_t HeaderBytes = 44;
// The RIFF size field holds the data plus 36 header bytes and must fit 32 bits, so the data may
// reach 4294967259 bytes.
constexpr uint32_t MaxDataBytes = 0xFFFFFFFFu - (HeaderBytes - 8);

// RIFF header of a PCM file: 1 channel, 16 bits per sample.
void FillHeader(uint8_t* header, int sampleRate, uint32_t dataBytes) {
  std::memcpy(header, "RIFF", 4);
  WriteLe32(header + 4, static_cast<uint32_t>(HeaderBytes - 8) + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  WriteLe32(header + 16, 16);
  WriteLe16(header + 20, 1);  // PCM
  WriteLe16(header + 22, 1);  // channels
  WriteLe32(header + 24, static_cast<uint32_t>(sampleRate));
  WriteLe32(header + 28, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
  WriteLe16(header + 32, 2);                                      // bytes per frame
  WriteLe16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  WriteLe32(header + 40, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
  path_ = path;
  if (!file_.Open(path, error)) return false;
  opened_ = true;
  sampleRate_ = sampleRate;
  uint8_t header[HeaderBytes];
  FillHeader(header, sampleRate, 0);
  file_.Append(header, sizeof header);
  return true;
}

void WavWriter::WriteSamples(const int16_t* mono, size_t count) {
  uint8_t chunk[1024];
  while (count > 0 && !file_.Failed()) {
    // At most 512 samples, 1024 bytes, go in as one record. Each record has an even length, so
    // cutting the file back to a record's end never splits a sample.
    const size_t n = count < sizeof chunk / 2 ? count : sizeof chunk / 2;
    for (size_t i = 0; i < n; ++i) WriteLe16(chunk + 2 * i, static_cast<uint16_t>(mono[i]));
    file_.Append(chunk, 2 * n);
    mono += n;
    count -= n;
    samplesWritten_ += n;
  }
}

void WavWriter::WriteSilence(uint64_t count) {
  static constexpr int16_t Zeros[512] = {};
  while (count > 0 && !file_.Failed()) {
    const size_t n = count < 512 ? static_cast<size_t>(count) : 512;
    WriteSamples(Zeros, n);
    count -= n;
  }
}

bool WavWriter::Finish(std::string& error) {
  if (!opened_) {
    error = "cannot write " + path_ + ": the file is not open";
    return false;
  }
  opened_ = false;
  // The samples that reached the file whole; all of them unless a write failed.
  file_.Flush();
  // If even the header failed to reach the file, RecordBytes is below 44 and the subtraction would
  // wrap.
  const uint64_t dataBytes = file_.RecordBytes() > HeaderBytes ? file_.RecordBytes() - HeaderBytes : 0;
  const bool fits = dataBytes <= MaxDataBytes;
  uint8_t header[HeaderBytes];
  FillHeader(header, sampleRate_, fits ? static_cast<uint32_t>(dataBytes) : 0);
  // Overwrite refuses while bytes are buffered, so the Flush above has to come first.
  file_.Overwrite(0, header, sizeof header);
  if (!file_.Close(error)) return false;
  if (!fits) {
    error = "cannot write " + path_ + ": the recording is too long for a WAV file";
    return false;
  }
  return true;
}

}  // namespace host
