// PNG files: 8-bit indexed pictures with a 256-entry palette (the recorder's
// frames, the native screenshot) and 8-bit RGB pictures (the upscaled
// screenshot). The file is put together in memory, its rows unfiltered and
// deflated by libdeflate in one call, and written with one fwrite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace image {

// libdeflate levels: the recorder writes many frames and wants speed; a
// screenshot is written once and may take its time.
constexpr int FastCompression = 1;
constexpr int DefaultCompression = 6;

// Expands the DAC's 6-bit components to 8 bits, (v << 2) | (v >> 4), so that
// 0 stays 0 and 63 becomes 255. `dac` and `rgb` hold 768 bytes.
void ExpandDacPalette(const uint8_t* dac, uint8_t* rgb);

// Writes PNG files one after another, keeping its compressor and buffers
// from one picture to the next: a recorder's encoder thread owns one and
// allocates nothing once its buffers have grown to the largest picture. It
// deflates a picture only when its rows differ from the last one's.
class PngEncoder {
 public:
  explicit PngEncoder(int compression);
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // `pixels`: width x height palette indices, row-major; `palette`: 256 x
  // red, green, blue, 8-bit. On failure returns false and sets `error` to
  // one line naming the file.
  bool WriteIndexed(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                    std::string& error);
  // `rgb`: width x height x (red, green, blue), row-major.
  bool WriteRgb(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error);

 private:
  struct Picture;
  bool Write(const std::string& path, const Picture& picture, std::string& error);
  void AppendChunk(const char (&type)[5], const uint8_t* data, size_t size);
  bool TakeRows(const Picture& picture);
  bool AppendImageData(const Picture& picture);

  struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const;
  };
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor_;
  std::vector<uint8_t> rows_;  // the last picture, each row after its filter byte (0, none)
  size_t lastStride_ = 0;
  std::vector<uint8_t> deflated_;  // rows_ deflated; empty when not yet or when that failed
  std::vector<uint8_t> file_;
};

// One picture with an encoder of its own.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                     int compression, std::string& error);
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height, int compression,
                 std::string& error);

}  // namespace image
