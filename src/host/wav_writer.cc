/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes are known only at the end.
 * Open writes that header with a data size of 0, the sample calls append little-endian data, and
 * Finish seeks back to write the header again with the real size. A failed write does not stop the
 * stream: the first one is remembered and Finish reports it.
 */
#include "host/wav_writer.h"

#include <cerrno>
#include <cstring>

#include "common/little_endian.h"

namespace host {
namespace {

constexpr size_t HeaderBytes = 44;
// The RIFF size field leaves out the file's first 8 bytes, so it holds 36 header bytes plus the
// data; this is the most data for which that sum still fits 32 bits.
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

WavWriter::~WavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  sampleRate_ = sampleRate;
  uint8_t header[HeaderBytes];
  FillHeader(header, sampleRate, 0);
  WriteBytes(header, sizeof header);
  return true;
}

void WavWriter::WriteBytes(const uint8_t* bytes, size_t count) {
  if (file_ != nullptr && std::fwrite(bytes, 1, count, file_) != count) NoteFailure();
}

void WavWriter::NoteFailure() {
  // Has to run straight after the failing call, before another one can overwrite errno.
  if (!failed_) writeErrno_ = errno;
  failed_ = true;
}

void WavWriter::WriteSamples(const int16_t* mono, size_t count) {
  uint8_t chunk[1024];
  while (count > 0) {
    // The buffer holds 512 samples, so 1200 go out as 512, 512 and 176.
    const size_t n = count < sizeof chunk / 2 ? count : sizeof chunk / 2;
    for (size_t i = 0; i < n; ++i) WriteLe16(chunk + 2 * i, static_cast<uint16_t>(mono[i]));
    WriteBytes(chunk, 2 * n);
    mono += n;
    count -= n;
    samplesWritten_ += n;
  }
}

void WavWriter::WriteSilence(uint64_t count) {
  static constexpr int16_t Zeros[512] = {};
  while (count > 0) {
    const size_t n = count < 512 ? static_cast<size_t>(count) : 512;
    WriteSamples(Zeros, n);
    count -= n;
  }
}

bool WavWriter::Finish(std::string& error) {
  if (file_ == nullptr) {
    error = "cannot write " + path_ + ": the file is not open";
    return false;
  }
  const uint64_t dataBytes = samplesWritten_ * 2;
  const bool fits = dataBytes <= MaxDataBytes;
  uint8_t header[HeaderBytes];
  // Data past the limit gets a size of 0, not a truncated one, and the file is still closed before
  // the error is returned.
  FillHeader(header, sampleRate_, fits ? static_cast<uint32_t>(dataBytes) : 0);
  if (std::fseek(file_, 0, SEEK_SET) != 0) NoteFailure();
  WriteBytes(header, sizeof header);
  if (std::fclose(file_) != 0) NoteFailure();
  // Cleared even when fclose fails: the stream is gone either way, and the destructor must not
  // close it again.
  file_ = nullptr;
  if (!fits) {
    error = "cannot write " + path_ + ": the recording is too long for a WAV file";
    return false;
  }
  if (failed_) {
    error = "cannot write " + path_ + ": " + std::strerror(writeErrno_);
    return false;
  }
  return true;
}

}  // namespace host
