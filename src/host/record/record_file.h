// An output file written in whole records (a frames.jsonl line, a run of
// audio samples) through a buffer of its own with write(2), so that what
// reached the disk is known to the byte. When a write fails (a full disk, a
// file size limit) the file is cut back to its last whole record, nothing more
// is written, and the failure is known at once, not at the close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class RecordFile {
 public:
  RecordFile();
  ~RecordFile();  // closes the file as it stands
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates (or empties) the file; false with `error` set.
  bool Open(const std::string& path, std::string& error);
  // Appends one record; false once any write has failed.
  bool Append(const void* bytes, size_t count);
  // Writes the buffered records out; false once any write has failed.
  bool Flush();
  // Overwrites bytes already written out (a header); false on failure.
  bool Overwrite(uint64_t offset, const void* bytes, size_t count);
  // Writes what is buffered and closes; false with `error` set when any
  // write failed.
  bool Close(std::string& error);

  bool Failed() const { return failed_; }
  // "cannot write <path>: <reason>" once a write has failed.
  std::string Error() const;
  // Bytes of whole records in the file, the buffered ones included.
  uint64_t RecordBytes() const { return written_ + buffer_.size(); }

 private:
  void Fail(int errorNumber);

  std::string path_;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;     // whole records only
  std::vector<size_t> recordEnds_;  // where each buffered record ends
  uint64_t written_ = 0;            // bytes in the file, all of whole records
  bool failed_ = false;
  int errorNumber_ = 0;
};

}  // namespace host
