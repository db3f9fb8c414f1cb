// A 16-bit mono PCM WAV file, written as the samples arrive. The sizes in
// the header are filled in when the file is finished.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/kit_host.h"

namespace host {

class WavWriter final : public kit::AudioRecorder {
 public:
  WavWriter() = default;
  ~WavWriter() override;  // closes an unfinished file as it stands
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates the file with a header for `sampleRate`; false with `error` set.
  bool Open(const std::string& path, int sampleRate, std::string& error);
  void WriteSamples(const int16_t* mono, size_t count) override;
  void WriteSilence(uint64_t count);
  // Writes the final sizes and closes the file; false with `error` set when
  // any write failed or the data outgrew the format's 32-bit sizes.
  bool Finish(std::string& error);

  uint64_t SamplesWritten() const { return samplesWritten_; }

 private:
  void WriteBytes(const uint8_t* bytes, size_t count);
  void NoteFailure();  // keeps the errno of the first failed write

  std::string path_;
  FILE* file_ = nullptr;
  int sampleRate_ = 0;
  uint64_t samplesWritten_ = 0;
  bool failed_ = false;
  int writeErrno_ = 0;
};

}  // namespace host
