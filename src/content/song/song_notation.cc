/*
 * Turns the text notation for notes, melodies and chords into numbers. ParseMelody splits a line
 * into tokens, reads each pitch with Semitone and then works out the lengths from the rows of
 * neighbouring steps. ParseChord reads a root through PitchClassPrefix and accepts nothing after
 * it but an optional "m". The low-level readers report bad input as -1, and the two parsers turn
 * that into an exception.
 */
#include "content/song/song_notation.h"

#include <stdexcept>
#include <string>

namespace content {
namespace {

int PitchClassOfLetter(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// The pitch class of "A", "C#", "Bb" at the front of `name`, and how many
// characters it took.
int PitchClassPrefix(std::string_view name, size_t& used) {
  used = 0;
  if (name.empty()) return -1;
  int pitch = PitchClassOfLetter(name[0]);
  if (pitch < 0) return -1;
  used = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    pitch += name[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 first keeps "Cb" from going negative: -1 becomes 11, the same as B.
  return (pitch + 12) % 12;
}

// The tokens are views into the line, so its text must outlive them. Runs of spaces count as one
// separator.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const size_t end = line.find(' ', i);
    const size_t stop = end == std::string_view::npos ? line.size() : end;
    tokens.push_back(line.substr(i, stop - i));
    i = stop;
  }
  return tokens;
}

}  // namespace

int Semitone(std::string_view name) {
  if (name.size() < 2 || PitchClassOfLetter(name[0]) < 0) return -1;
  int semitone = PitchClassOfLetter(name[0]);
  size_t next = 1;
  if (name[1] == '#' || name[1] == 'b') {
    semitone += name[1] == '#' ? 1 : -1;
    next = 2;
  }
  // Exactly one octave digit from 0 to 7 must end the name, so "C", "C10" and "C8" are refused.
  if (name.size() != next + 1 || name[next] < '0' || name[next] > '7') return -1;
  semitone += (name[next] - '0') * 12;
  // "Cb4" gives 47, but "Cb0" would fall below the lowest note and is refused.
  return semitone >= 0 ? semitone : -1;
}

std::vector<MelodyStep> ParseMelody(std::string_view line) {
  std::vector<MelodyStep> steps;
  const std::vector<std::string_view> tokens = Tokens(line);
  // The token's index is its row, so a "." makes no step yet still takes up a row.
  for (size_t row = 0; row < tokens.size(); ++row) {
    const std::string_view token = tokens[row];
    if (token == ".") continue;
    MelodyStep step;
    step.row = static_cast<int>(row);
    if (token == "-") {
      step.kind = MelodyStep::Kind::Release;
    } else {
      const bool slide = token[0] == '~';
      step.kind = slide ? MelodyStep::Kind::Slide : MelodyStep::Kind::Play;
      // A lone "~" leaves an empty name, which Semitone refuses.
      step.semitone = Semitone(slide ? token.substr(1) : token);
      if (step.semitone < 0) throw std::invalid_argument("melody token \"" + std::string(token) + "\"");
    }
    steps.push_back(step);
  }
  // In "A4 . . . C5 ." the first step lasts 4 rows and the last one 2, up to the end of the line.
  for (size_t i = 0; i < steps.size(); ++i)
    steps[i].length = (i + 1 < steps.size() ? steps[i + 1].row : static_cast<int>(tokens.size())) - steps[i].row;
  return steps;
}

// The index must be 0 to 2. For Am, with root 9, the tones are 9, 0 and 4.
int Chord::Tone(int index) const {
  constexpr int Major[] = {0, 4, 7}, Minor[] = {0, 3, 7};
  return (root + (minor ? Minor : Major)[index]) % 12;
}

Chord ParseChord(std::string_view name) {
  size_t used = 0;
  Chord chord;
  chord.root = PitchClassPrefix(name, used);
  const std::string_view rest = name.substr(used);
  // For "G#m" the prefix takes two characters and leaves "m". An empty name has no root and throws
  // as well.
  if (chord.root < 0 || (rest != "" && rest != "m")) throw std::invalid_argument("chord \"" + std::string(name) + "\"");
  chord.minor = rest == "m";
  return chord;
}

}  // namespace content
