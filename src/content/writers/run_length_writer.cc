#include "content/writers/run_length_writer.h"

namespace content {

namespace {
constexpr uint8_t LargestLiteral = 0xE0;
constexpr int LongestRun = 31;
constexpr uint8_t RunCode = 0xE0;
}  // namespace

void RunLengthWriter::Write(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (runLength_ > 0 && (data[i] != runValue_ || runLength_ == LongestRun)) FlushRun();
    runValue_ = data[i];
    ++runLength_;
  }
}

// A run of one or two literal-coded bytes is shorter as literals; anything
// above 0xE0 must be a run, at least of length 1.
void RunLengthWriter::FlushRun() {
  if (runValue_ <= LargestLiteral && runLength_ <= 2) {
    coded_.insert(coded_.end(), runLength_, runValue_);
  } else {
    coded_.push_back(static_cast<uint8_t>(RunCode | runLength_));
    coded_.push_back(runValue_);
  }
  runLength_ = 0;
}

std::vector<uint8_t> RunLengthWriter::Finish() {
  if (runLength_ > 0) FlushRun();
  return std::move(coded_);
}

}  // namespace content
