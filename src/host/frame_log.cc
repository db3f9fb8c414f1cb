/*
 * Writes one frame record as a line of JSON with its keys in a fixed order, appending each value
 * to the caller's string through small helpers. Numbers go through std::to_chars, so the locale
 * cannot change the text.
 */
#include "host/frame_log.h"

#include <array>
#include <charconv>
#include <cstring>

namespace host {
namespace {

template <typename Number>
void AppendNumber(std::string& line, Number value) {
  // Room enough for a 64-bit integer, which takes at most 20 characters.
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
  // 2.0 is printed as "2" and becomes "2.0"; 0.5 stays as it is.
  if (text.find_first_of(".e") == std::string_view::npos) line.append(".0");
}

// Adds no escapes, so the text must hold no quote, backslash or control character.
void AppendString(std::string& line, std::string_view text) {
  line.push_back('"');
  line.append(text);
  line.push_back('"');
}

// Each byte's two hex digits, looked up as one pair.
constexpr std::array<std::array<char, 2>, 256> HexPairs = [] {
  constexpr char Digits[] = "0123456789abcdef";
  std::array<std::array<char, 2>, 256> pairs{};
  // Entry 171 is "ab": 171 >> 4 is 10 and 171 & 15 is 11.
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = {Digits[i >> 4], Digits[i & 15]};
  return pairs;
}();

void AppendHex(std::string& line, const uint8_t* bytes, size_t count) {
  const size_t start = line.size();
  // Two digits a byte plus both quotes: 768 bytes take 1538 characters.
  line.resize(start + 2 * count + 2);
  char* out = line.data() + start;
  *out++ = '"';
  for (size_t i = 0; i < count; ++i, out += 2) std::memcpy(out, HexPairs[bytes[i]].data(), 2);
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
  line.append(",\"t\":");
  // A null keeps a missing time distinct from a time of 0.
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
  AppendHex(line, record.palette, 768);
  line.append(",\"image\":");
  if (record.image.empty()) {
    line.append("null");
  } else {
    AppendString(line, record.image);
  }
  line.append("}\n");
}

}  // namespace host
