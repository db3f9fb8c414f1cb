#include "host/record/frame_log.h"

#include <charconv>

#include "common/byte_vectors.h"
#include "show/scene_status.h"

namespace host {
namespace {

template <typename Number>
void AppendNumber(std::string& line, Number value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, result.ptr);
}

// The shortest form that reads back as the same double, always with a
// fraction or an exponent so that readers take it as a float.
void AppendSeconds(std::string& line, double seconds) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, seconds);
  const std::string_view text(digits, static_cast<size_t>(result.ptr - digits));
  line.append(text);
  if (text.find_first_of(".e") == std::string_view::npos) line.append(".0");
}

void AppendString(std::string& line, std::string_view text) {
  line.push_back('"');
  line.append(text);
  line.push_back('"');
}

constexpr size_t PaletteBytes = 768;
static_assert(PaletteBytes % sizeof(Bytes16) == 0);

// The lowercase hex digit of each lane's value 0 ... 15.
Bytes16 HexDigits(Bytes16 nibbles) {
  const Bytes16 aboveNine = reinterpret_cast<Bytes16>(nibbles > 9);
  return nibbles + '0' + (aboveNine & ('a' - '0' - 10));
}

// The 32 hex digits of 16 bytes, each byte's high digit first: a few vector
// instructions for what takes a lookup and a store per byte.
void HexOfSixteen(const uint8_t* bytes, char* out) {
  const Bytes16 block = LoadVector<Bytes16>(bytes);
  StoreInterleaved(out, HexDigits(block >> 4), HexDigits(block & 15));
}

void AppendPaletteHex(std::string& line, const uint8_t* palette) {
  const size_t start = line.size();
  line.resize(start + 2 * PaletteBytes + 2);
  char* out = line.data() + start;
  *out++ = '"';
  for (size_t i = 0; i < PaletteBytes; i += sizeof(Bytes16), out += 2 * sizeof(Bytes16)) {
    HexOfSixteen(palette + i, out);
  }
  *out = '"';
}

}  // namespace

void FormatFrameLine(const FrameRecord& record, std::string& line) {
  line.clear();
  line.append("{\"frame\":");
  AppendNumber(line, record.frame);
  line.append(",\"time\":");
  AppendSeconds(line, record.time);
  line.append(",\"tick\":");
  AppendNumber(line, record.tick);
  line.append(",\"sceneIndex\":");
  AppendNumber(line, record.sceneIndex);
  line.append(",\"bound\":");
  AppendNumber(line, record.bound);
  line.append(",\"scene\":");
  AppendNumber(line, SceneOfBound(record.bound));
  line.append(",\"t\":");
  if (record.hasTime) {
    AppendNumber(line, record.t);
  } else {
    line.append("null");
  }
  line.append(",\"mode\":");
  AppendString(line, record.mode);
  line.append(",\"width\":");
  AppendNumber(line, record.width);
  line.append(",\"height\":");
  AppendNumber(line, record.height);
  line.append(",\"palette\":");
  AppendPaletteHex(line, record.palette);
  line.append(",\"image\":");
  if (record.image.empty()) {
    line.append("null");
  } else {
    AppendString(line, record.image);
  }
  line.append("}\n");
}

}  // namespace host
