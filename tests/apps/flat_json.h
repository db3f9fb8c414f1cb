// A reader of the flat JSON objects of frames.jsonl: keys with numbers,
// strings or null, in their order. Anything else is a parse failure, so the
// tests also check that the lines are plain JSON of this shape.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_json {

struct Value {
  enum Kind { Null, Number, String } kind = Null;
  double number = 0.0;
  std::string text;  // the string, or the number as written
};

using FlatObject = std::vector<std::pair<std::string, Value>>;

inline std::optional<std::string> ReadString(const std::string& line, size_t& at) {
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  const size_t end = line.find('"', at + 1);
  if (end == std::string::npos || line.find('\\', at) < end) return std::nullopt;
  std::string text = line.substr(at + 1, end - at - 1);
  at = end + 1;
  return text;
}

inline std::optional<FlatObject> ParseFlatObject(const std::string& line) {
  FlatObject object;
  size_t at = 0;
  if (line.empty() || line[at++] != '{') return std::nullopt;
  while (at < line.size() && line[at] != '}') {
    if (!object.empty() && line[at++] != ',') return std::nullopt;
    const auto key = ReadString(line, at);
    if (!key || at >= line.size() || line[at++] != ':') return std::nullopt;
    Value value;
    if (line.compare(at, 4, "null") == 0) {
      at += 4;
    } else if (line[at] == '"') {
      const auto text = ReadString(line, at);
      if (!text) return std::nullopt;
      value.kind = Value::String;
      value.text = *text;
    } else {
      const char* start = line.c_str() + at;
      char* end = nullptr;
      value.number = std::strtod(start, &end);
      if (end == start) return std::nullopt;
      value.kind = Value::Number;
      value.text.assign(start, static_cast<size_t>(end - start));
      at += static_cast<size_t>(end - start);
    }
    object.emplace_back(*key, value);
  }
  if (at + 1 != line.size() || line[at] != '}') return std::nullopt;
  return object;
}

inline const Value* Find(const FlatObject& object, const std::string& key) {
  for (const auto& [name, value] : object) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace test_json
