/*
 * Reads a regular file into a vector through a single descriptor, which is closed on every way
 * out. Type and size are taken from the open descriptor, not from the path, so the file checked is
 * the file read. The limit is tested before the vector grows, which bounds the memory taken.
 */
#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A failed open leaves -1 here, which must not be closed.
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

WholeFileResult Fault(WholeFileFault fault, std::string failure) { return {fault, std::move(failure)}; }

}  // namespace

WholeFileResult ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const FileDescriptor file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return Fault(WholeFileFault::CannotOpen, std::strerror(errno));
  struct stat status;
  if (fstat(file.get(), &status) != 0) return Fault(WholeFileFault::CannotRead, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return Fault(WholeFileFault::NotRegularFile, "not a regular file");
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size > limit) {
    return Fault(WholeFileFault::TooLarge, "larger than " + std::to_string(limit) + " bytes");
  }
  // A file that grows while it is read is taken as it was when it was opened.
  bytes.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(file.get(), bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fault(WholeFileFault::CannotRead, std::strerror(errno));
    // The file has become shorter since fstat; the resize below drops the zero-filled rest.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return {};
}
