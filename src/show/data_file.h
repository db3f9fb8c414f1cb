// The reader of data.dt1: one ignored byte, then one run-length coded stream
// of every block. The decoder's state lives from the open to the close, so a
// run may begin in one block and end in the next.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/byte_source.h"

class DataFile final : public ByteSource {
 public:
  ~DataFile() override;

  // Opens the file and discards its first byte. Returns 1, or 0 with
  // OpenFailure() telling why.
  int Open(const char* fileName);
  // Delivers the next `count` decoded bytes. Past the end of the file the
  // decoder goes on delivering its current value, as it always has; PassedEnd()
  // then tells that the data ran out.
  void Read(void* destination, int32_t count) override;
  uint64_t RemainingUpperBound() const override;
  void Close();
  // Back to the state before the first open (a new run in the same process).
  void Reset();

  const std::string& OpenFailure() const { return openFailure_; }
  bool PassedEnd() const { return passedEnd_; }
  // Decoded bytes delivered before the file ran out.
  uint64_t BytesBeforeEnd() const { return bytesBeforeEnd_; }
  uint64_t BytesDelivered() const { return delivered_; }

 private:
  // One byte of the file into `current_`; at the end it stays as it was.
  void ReadFileByte();

  std::FILE* file_ = nullptr;
  std::string openFailure_;
  int64_t fileBytesLeft_ = 0;
  int32_t remaining_ = 0;
  uint8_t current_ = 0;
  uint64_t delivered_ = 0;
  bool passedEnd_ = false;
  uint64_t bytesBeforeEnd_ = 0;
};

// The show's one data file and the operations it calls on it.
extern DataFile ShowDataFile;
int OpenDataFile(const char* fileName);
void ReadData(void* destination, int32_t count);
void CloseDataFile();
