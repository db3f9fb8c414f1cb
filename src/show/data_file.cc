/*
 * Decodes the whole stream at the open and serves reads as copies from memory. Reading, the
 * remaining count and closing share one position, delivered_, which keeps counting past the end.
 * Neither opening nor closing rewinds it; only Reset does.
 */
#include "show/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/whole_file.h"
#include "show/run_length_stream.h"

DataFile ShowDataFile;

DataFile::~DataFile() { Close(); }

int DataFile::Open(const char* fileName) {
  Close();
  std::vector<uint8_t> file;
  const WholeFileResult read = ReadWholeFile(fileName, MaxFileBytes, file);
  if (read.fault != WholeFileFault::None) {
    openFailure_ = read.failure;
    return 0;
  }
  const size_t streamBytes = file.empty() ? 0 : file.size() - 1;
  // Pages the decoder does not reach are never touched.
  decoded_ = HugePageBuffer(RunLengthRoom(streamBytes, MaxDecodedBytes));
  decodedBytes_ =
      streamBytes == 0 ? 0 : DecodeRunLengthStream(file.data() + 1, streamBytes, decoded_.get(), MaxDecodedBytes);
  // The decoder stops only after passing the limit, so a larger count marks a stream cut short,
  // while exactly the limit is accepted.
  if (decodedBytes_ > MaxDecodedBytes) {
    Close();
    openFailure_ = "decodes to more than " + std::to_string(MaxDecodedBytes) + " bytes";
    return 0;
  }
  if (streamBytes > 0) current_ = file.back();
  return 1;
}

void DataFile::Read(void* destination, int32_t count) {
  if (count <= 0) return;
  uint8_t* out = static_cast<uint8_t*>(destination);
  const size_t wanted = static_cast<size_t>(count);
  // delivered_ also counts filler and can exceed decodedBytes_; comparing first keeps the unsigned
  // subtraction from wrapping.
  const size_t available = delivered_ < decodedBytes_ ? decodedBytes_ - delivered_ : 0;
  const size_t fromStream = std::min(wanted, available);
  if (fromStream > 0) std::memcpy(out, decoded_.get() + delivered_, fromStream);
  if (fromStream < wanted) {
    if (!passedEnd_) {
      passedEnd_ = true;
      // Recorded once, at the first short read: with 700 bytes left, a read of 768 copies 700,
      // fills 68 and adds just the 700 here.
      bytesBeforeEnd_ = delivered_ + fromStream;
    }
    std::memset(out + fromStream, current_, wanted - fromStream);
  }
  delivered_ += wanted;
}

uint64_t DataFile::RemainingUpperBound() const { return delivered_ < decodedBytes_ ? decodedBytes_ - delivered_ : 0; }

void DataFile::Close() {
  decoded_ = HugePageBuffer();
  // Capping the size at delivered_ leaves nothing available, so a later Read fills instead of
  // copying from the released buffer.
  decodedBytes_ = std::min<uint64_t>(decodedBytes_, delivered_);
}

void DataFile::Reset() {
  Close();
  openFailure_.clear();
  decodedBytes_ = 0;
  current_ = 0;
  delivered_ = 0;
  passedEnd_ = false;
  bytesBeforeEnd_ = 0;
}

int OpenDataFile(const char* fileName) { return ShowDataFile.Open(fileName); }
void ReadData(void* destination, int32_t count) { ShowDataFile.Read(destination, count); }
void CloseDataFile() { ShowDataFile.Close(); }
