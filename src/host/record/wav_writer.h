// A 16-bit mono PCM WAV file, written as the samples arrive. The sizes in
// the header are filled in when the file is finished; after a failed write
// (a full disk) they describe the whole samples that reached the file.
#pragma once

#include <cstdint>
#include <string>

#include "host/record/record_file.h"
#include "kit/kit_host.h"

namespace host {

class WavWriter final : public kit::AudioRecorder {
 public:
  WavWriter() = default;
  ~WavWriter() override = default;  // closes an unfinished file as it stands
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
  // A write failed: nothing more is written.
  bool Failed() const { return file_.Failed(); }

 private:
  std::string path_;
  RecordFile file_;
  bool opened_ = false;
  int sampleRate_ = 0;
  uint64_t samplesWritten_ = 0;
};

}  // namespace host
