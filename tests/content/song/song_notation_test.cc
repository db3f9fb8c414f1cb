// The notation the song's parts are written in.
#include "content/song/song_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using content::MelodyStep;

// A readable name gives twelve times its octave plus the note's place above C, moved one by a
// sharp or flat: C#5 is 5 * 12 + 1 = 61, Bb3 is 3 * 12 + 11 - 1 = 46. Unreadable names give -1,
// the same value as Cb0, one below C0.
TEST(SongNotation, NamesNotesInSemitonesFromCZero) {
  struct Case {
    const char* name;
    int semitone;
  } cases[] = {
      {"C0", 0},  {"C4", 48}, {"A4", 57}, {"C#5", 61}, {"Bb3", 46}, {"B7", 95},  {"Cb0", -1},
      {"H4", -1}, {"A", -1},  {"A8", -1}, {"A#", -1},  {"a4", -1},  {"A44", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(content::Semitone(c.name), c.semitone) << c.name;
  EXPECT_EQ(content::XmNote(48), 49);  // C-4 in the module
}

// Each token takes one row and a dot lengthens the step before it, so A4 with two dots starts at
// row 0 and has length 3.
TEST(SongNotation, ReadsAMelodyRowByRow) {
  const auto steps = content::ParseMelody("A4 . . ~C5 . - . E5");
  ASSERT_EQ(steps.size(), 4u);
  const MelodyStep want[] = {
      {0, MelodyStep::Kind::Play, 57, 3},
      {3, MelodyStep::Kind::Slide, 60, 2},
      {5, MelodyStep::Kind::Release, 0, 2},
      {7, MelodyStep::Kind::Play, 64, 1},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].row, want[i].row) << i;
    EXPECT_EQ(steps[i].kind, want[i].kind) << i;
    EXPECT_EQ(steps[i].semitone, want[i].semitone) << i;
    EXPECT_EQ(steps[i].length, want[i].length) << i;
  }
  // With no step to lengthen, leading dots yield nothing.
  EXPECT_TRUE(content::ParseMelody("").empty());
  EXPECT_TRUE(content::ParseMelody(". . .").empty());
}

TEST(SongNotation, RefusesWhatItCannotRead) {
  EXPECT_THROW(content::ParseMelody("A4 X4"), std::invalid_argument);
  EXPECT_THROW(content::ParseMelody("~"), std::invalid_argument);
  EXPECT_THROW(content::ParseChord("Amaj"), std::invalid_argument);
  EXPECT_THROW(content::ParseChord("m"), std::invalid_argument);
}

// Tones are pitch classes, wrapped at 12: G#m is 8, 11 and 15, which becomes 3.
TEST(SongNotation, ChordsGiveRootThirdAndFifth) {
  struct Case {
    const char* name;
    int tones[3];
  } cases[] = {{"Am", {9, 0, 4}}, {"F", {5, 9, 0}}, {"E", {4, 8, 11}}, {"G#m", {8, 11, 3}}, {"Bb", {10, 2, 5}}};
  for (const Case& c : cases) {
    const content::Chord chord = content::ParseChord(c.name);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(chord.Tone(k), c.tones[k]) << c.name << " tone " << k;
  }
}

}  // namespace
