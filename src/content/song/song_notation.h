// The little notation the song's parts are written in. A melody is a line of
// tokens, one per row: a note such as "A4" or "C#5" starts it, "~E5" slides
// to it from the note before, "-" releases the note and "." holds whatever
// sounds. Chords are written "Am", "F", "G#m".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace content {

// The semitone of a note name counted from C-0 ("C4" is 48), or -1.
int Semitone(std::string_view name);

// XM note numbers: 1 is C-0, 49 is C-4.
constexpr uint8_t XmNote(int semitone) { return static_cast<uint8_t>(semitone + 1); }

struct MelodyStep {
  enum class Kind { Play, Slide, Release };
  int row = 0;
  Kind kind = Kind::Play;
  int semitone = 0;  // for Play and Slide
  int length = 1;    // rows until the next step or the end of the line
};

// The steps of one line; a token that is none of the above is an error
// (std::invalid_argument naming it).
std::vector<MelodyStep> ParseMelody(std::string_view line);

struct Chord {
  int root = 0;  // pitch class, 0 = C
  bool minor = false;
  // The pitch classes of root, third and fifth.
  int Tone(int index) const;
};

Chord ParseChord(std::string_view name);

}  // namespace content
