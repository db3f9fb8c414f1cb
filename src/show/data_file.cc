#include "show/data_file.h"

#include <cerrno>
#include <cstring>

DataFile ShowDataFile;

namespace {
constexpr uint8_t LargestLiteral = 0xE0;
constexpr int32_t RunCountMask = 0x1F;
constexpr int32_t LongestRun = 31;
}  // namespace

DataFile::~DataFile() { Close(); }

int DataFile::Open(const char* fileName) {
  Close();
  file_ = std::fopen(fileName, "rb");
  if (file_ == nullptr) {
    openFailure_ = std::strerror(errno);
    return 0;
  }
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    fileBytesLeft_ = std::ftell(file_);
    std::rewind(file_);
  }
  if (std::fgetc(file_) == EOF) {
    passedEnd_ = true;
  } else {
    --fileBytesLeft_;
  }
  return 1;
}

void DataFile::ReadFileByte() {
  const int byte = file_ != nullptr ? std::fgetc(file_) : EOF;
  if (byte == EOF) {
    if (!passedEnd_) {
      passedEnd_ = true;
      bytesBeforeEnd_ = delivered_;
    }
    return;
  }
  --fileBytesLeft_;
  current_ = static_cast<uint8_t>(byte);
}

void DataFile::Read(void* destination, int32_t count) {
  uint8_t* out = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < count; ++i) {
    if (remaining_ <= 0) {
      ReadFileByte();
      if (current_ > LargestLiteral) {
        remaining_ = current_ & RunCountMask;
        ReadFileByte();
      } else {
        remaining_ = 1;
      }
    }
    out[i] = current_;
    --remaining_;
    ++delivered_;
  }
}

// Every file byte decodes to at most one run of 31 bytes.
uint64_t DataFile::RemainingUpperBound() const {
  const uint64_t fileBytes = fileBytesLeft_ > 0 ? static_cast<uint64_t>(fileBytesLeft_) : 0;
  const uint64_t inRun = remaining_ > 0 ? static_cast<uint64_t>(remaining_) : 0;
  return inRun + fileBytes * LongestRun;
}

void DataFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void DataFile::Reset() {
  Close();
  openFailure_.clear();
  fileBytesLeft_ = 0;
  remaining_ = 0;
  current_ = 0;
  delivered_ = 0;
  passedEnd_ = false;
  bytesBeforeEnd_ = 0;
}

int OpenDataFile(const char* fileName) { return ShowDataFile.Open(fileName); }
void ReadData(void* destination, int32_t count) { ShowDataFile.Read(destination, count); }
void CloseDataFile() { ShowDataFile.Close(); }
