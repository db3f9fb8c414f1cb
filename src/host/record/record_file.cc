/*
 * Gathers records in memory and hands them to write(2) in blocks of about 64 KiB. Append adds a
 * record and calls Flush once the buffer is full; Flush moves the bytes to the file and advances
 * written_, with recordEnds_ telling where a failed write may be cut. The first failure sticks:
 * Append and Flush then refuse, while Close still releases the descriptor and reports it.
 */
#include "host/record/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {
constexpr size_t BufferBytes = size_t{1} << 16;
}  // namespace

RecordFile::RecordFile() {
  buffer_.reserve(BufferBytes);
  recordEnds_.reserve(BufferBytes / 64);
}

RecordFile::~RecordFile() {
  std::string ignored;
  if (fd_ >= 0) Close(ignored);
}

bool RecordFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void RecordFile::Fail(int errorNumber) {
  // Later failures do not replace the first errno, which is the one Error names.
  if (!failed_) errorNumber_ = errorNumber;
  failed_ = true;
}

// Writes the buffer out. A short write leaves part of a record in the file;
// the file is cut back to the end of the last record that reached it whole.
bool RecordFile::Flush() {
  if (failed_ || fd_ < 0) return false;
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t count = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A write that returns 0 sets no errno, so it counts as a full disk.
      Fail(count < 0 ? errno : ENOSPC);
      // upper_bound keeps a record that ends exactly at `done`: with ends 100, 250 and 400, a
      // `done` of 250 or 300 keeps 250 bytes.
      const auto whole = std::upper_bound(recordEnds_.begin(), recordEnds_.end(), done);
      const size_t kept = whole == recordEnds_.begin() ? 0 : *(whole - 1);
      if (ftruncate(fd_, static_cast<off_t>(written_ + kept)) == 0) written_ += kept;
      buffer_.clear();
      recordEnds_.clear();
      return false;
    }
    done += static_cast<size_t>(count);
  }
  written_ += buffer_.size();
  buffer_.clear();
  recordEnds_.clear();
  return true;
}

bool RecordFile::Append(const void* bytes, size_t count) {
  if (failed_ || fd_ < 0) return false;
  // With 65000 bytes buffered, a 1000-byte record would pass 65536, so the buffer goes out first.
  // A record larger than the buffer is still taken whole and flushed below.
  if (buffer_.size() + count > BufferBytes && !buffer_.empty() && !Flush()) return false;
  const auto* from = static_cast<const uint8_t*>(bytes);
  buffer_.insert(buffer_.end(), from, from + count);
  recordEnds_.push_back(buffer_.size());
  return buffer_.size() < BufferBytes || Flush();
}

bool RecordFile::Overwrite(uint64_t offset, const void* bytes, size_t count) {
  if (fd_ < 0 || !buffer_.empty() || offset + count > written_) return false;
  if (pwrite(fd_, bytes, count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count)) {
    Fail(errno);
    return false;
  }
  return true;
}

bool RecordFile::Close(std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + path_ + ": the file is not open";
    return false;
  }
  if (!buffer_.empty()) Flush();
  if (close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (failed_) error = Error();
  return !failed_;
}

std::string RecordFile::Error() const { return "cannot write " + path_ + ": " + std::strerror(errorNumber_); }

}  // namespace host
