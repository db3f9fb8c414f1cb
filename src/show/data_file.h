// The reader of data.dt1: one ignored byte, then one run-length coded stream
// of every block. The decoder's state lives from the open to the close, so a
// run may begin in one block and end in the next. The file is read whole and
// decoded in one pass at the open; reads then come from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/byte_source.h"
#include "common/huge_page_buffer.h"

class DataFile final : public ByteSource {
 public:
  // Limits that hold a damaged or hostile file to a bounded cost: the show's
  // blocks need a few megabytes, decoded, and less as stored.
  static constexpr size_t MaxFileBytes = size_t{64} << 20;
  static constexpr size_t MaxDecodedBytes = size_t{64} << 20;

  ~DataFile() override;

  // Reads and decodes the file, without its first byte. Returns 1, or 0 with
  // OpenFailure() telling why (missing, not a regular file, too large).
  int Open(const char* fileName);
  // Delivers the next `count` decoded bytes. Past the end of the stream the
  // decoder goes on delivering its current value (the file's last byte, 0 when
  // nothing was read), as it always has; PassedEnd() then tells that the data
  // ran out.
  void Read(void* destination, int32_t count) override;
  // Exactly the decoded bytes still in the stream.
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
  HugePageBuffer decoded_;
  size_t decodedBytes_ = 0;
  uint8_t current_ = 0;  // what the decoder delivers past the end
  std::string openFailure_;
  uint64_t delivered_ = 0;
  bool passedEnd_ = false;
  uint64_t bytesBeforeEnd_ = 0;
};

// The show's one data file and the operations it calls on it.
extern DataFile ShowDataFile;
int OpenDataFile(const char* fileName);
void ReadData(void* destination, int32_t count);
void CloseDataFile();
