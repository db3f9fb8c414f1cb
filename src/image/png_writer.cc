#include "image/png_writer.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace image {
namespace {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t ColourTypeRgb = 2;
constexpr uint8_t ColourTypePalette = 3;
constexpr uint8_t FilterNone = 0;       // filters rarely pay off on indexed pictures and cost time
constexpr size_t ChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
constexpr size_t HeaderBytes = 13;
constexpr size_t PaletteBytes = 768;

void PutBigEndian32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// The open file, closed on every path; a regular file that did not receive
// the whole picture is removed, so no empty or cut picture is left behind.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    struct stat status;
    regular_ = file_ != nullptr && fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode);
  }
  ~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (regular_ && !complete_) std::remove(path_.c_str());
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Opened() const { return file_ != nullptr; }
  // Writes the bytes and closes the file; false when any byte did not reach it.
  bool WriteAndClose(const std::vector<uint8_t>& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    complete_ = written && closed;
    return complete_;
  }

 private:
  std::string path_;
  FILE* file_;
  bool regular_ = false;
  bool complete_ = false;
};

}  // namespace

struct PngEncoder::Picture {
  const uint8_t* pixels;
  int width;
  int height;
  int bytesPerPixel;
  const uint8_t* palette;  // null for RGB
};

void PngEncoder::CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
  libdeflate_free_compressor(compressor);
}

PngEncoder::PngEncoder(int compression) : compressor_(libdeflate_alloc_compressor(compression)) {}

PngEncoder::~PngEncoder() = default;

bool PngEncoder::WriteIndexed(const std::string& path, const uint8_t* pixels, int width, int height,
                              const uint8_t* palette, std::string& error) {
  return Write(path, {pixels, width, height, 1, palette}, error);
}

bool PngEncoder::WriteRgb(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error) {
  return Write(path, {rgb, width, height, 3, nullptr}, error);
}

void PngEncoder::AppendChunk(const char (&type)[5], const uint8_t* data, size_t size) {
  const size_t start = file_.size();
  file_.resize(start + ChunkFrameBytes + size);
  uint8_t* chunk = file_.data() + start;
  PutBigEndian32(chunk, static_cast<uint32_t>(size));
  std::memcpy(chunk + 4, type, 4);
  if (size > 0) std::memcpy(chunk + 8, data, size);
  PutBigEndian32(chunk + 8 + size, libdeflate_crc32(0, chunk + 4, 4 + size));
}

// Filters the rows (each behind its filter byte) into rows_, and tells
// whether they are the rows of the last picture.
bool PngEncoder::TakeRows(const Picture& picture) {
  const size_t stride = static_cast<size_t>(picture.width) * picture.bytesPerPixel;
  const bool sameShape = rows_.size() == (stride + 1) * picture.height && lastStride_ == stride;
  bool same = sameShape && !deflated_.empty();
  if (!sameShape) rows_.resize((stride + 1) * picture.height);
  lastStride_ = stride;
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = rows_.data() + (stride + 1) * y;
    const uint8_t* source = picture.pixels + stride * y;
    if (same && std::memcmp(row + 1, source, stride) == 0) continue;
    same = false;
    row[0] = FilterNone;
    std::memcpy(row + 1, source, stride);
  }
  return same;
}

// The IDAT chunk: the rows as one zlib stream. A picture whose rows are the
// last picture's (a still, a palette fade) reuses that stream; deflating is
// deterministic, so the file is the one a fresh deflate would give.
bool PngEncoder::AppendImageData(const Picture& picture) {
  if (!TakeRows(picture)) {
    deflated_.resize(libdeflate_zlib_compress_bound(compressor_.get(), rows_.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor_.get(), rows_.data(), rows_.size(), deflated_.data(), deflated_.size());
    deflated_.resize(size);
    if (size == 0) return false;
  }
  AppendChunk("IDAT", deflated_.data(), deflated_.size());
  return true;
}

bool PngEncoder::Write(const std::string& path, const Picture& picture, std::string& error) {
  OutputFile output(path);
  if (!output.Opened()) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!compressor_) {
    error = "cannot write " + path + ": no memory for the compressor";
    return false;
  }
  file_.assign(Signature, Signature + sizeof Signature);
  uint8_t header[HeaderBytes] = {};
  PutBigEndian32(header, static_cast<uint32_t>(picture.width));
  PutBigEndian32(header + 4, static_cast<uint32_t>(picture.height));
  header[8] = 8;  // bits per sample
  header[9] = picture.palette != nullptr ? ColourTypePalette : ColourTypeRgb;
  AppendChunk("IHDR", header, sizeof header);  // compression, filter method, interlace: 0
  if (picture.palette != nullptr) AppendChunk("PLTE", picture.palette, PaletteBytes);
  if (!AppendImageData(picture)) {
    error = "cannot write " + path + ": the picture does not deflate";
    return false;
  }
  AppendChunk("IEND", nullptr, 0);
  if (!output.WriteAndClose(file_)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void ExpandDacPalette(const uint8_t* dac, uint8_t* rgb) {
  for (int i = 0; i < 768; ++i) {
    const uint8_t v = dac[i] & 0x3F;
    rgb[i] = static_cast<uint8_t>((v << 2) | (v >> 4));
  }
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                     int compression, std::string& error) {
  return PngEncoder(compression).WriteIndexed(path, pixels, width, height, palette, error);
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height, int compression,
                 std::string& error) {
  return PngEncoder(compression).WriteRgb(path, rgb, width, height, error);
}

}  // namespace image
