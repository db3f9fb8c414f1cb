/*
 * Writes the whole song into the cells of an XM module from a table of sections, one section to a
 * pattern. ComposeSong creates the empty patterns and the instruments, then has WriteSection lay
 * down drums, bass, pads, arpeggios, plucks and melody. All of them write through Score, which
 * turns song rows into pattern cells and holds the volume level of the current section. WriteEcho
 * must run after the last section, because it copies the finished lead channel. WriteCues fills
 * the sync channel, which no musical part touches.
 */
#include "content/song/song_score.h"

#include <array>
#include <cmath>

#include "content/song/song_arrangement.h"
#include "content/song/song_instruments.h"
#include "content/song/song_notation.h"

namespace content {
namespace {

// The music's channels; the sync channel comes after them.
namespace Channel {
constexpr int Kick = 0;
constexpr int Snare = 1;
constexpr int Hats = 2;
constexpr int Crash = 3;
constexpr int Bass = 4;
constexpr int FirstPad = 5;  // three pad voices, 5 to 7
constexpr int Lead = 8;
constexpr int Echo = 9;  // the lead again, later and softer
constexpr int Arp = 10;
constexpr int Pluck = 11;
// Toms and sweeps can share a channel because a bar has one drum style: the toms belong to the
// fill of a full bar, the sweep to rolls and sweeps.
constexpr int Effects = 12;  // toms and sweeps
}  // namespace Channel

// The mix, as volume-column volumes (0-64).
namespace Level {
// These are the volumes at section level 1. Hit and Score::Volume scale them, so a quiet section
// keeps the balance between the parts.
constexpr int Kick = 48;
constexpr int Snare = 64;
constexpr int OpenHat = 38;
constexpr int ClosedHat = 34;
constexpr int GhostHat = 18;
constexpr int Crash = 44;
constexpr int Tom = 36;
constexpr int RiserStart = 4;
constexpr int Bass = 34;
constexpr int BassOffbeat = 29;
constexpr int Pad = 40;
constexpr int Lead = 62;
constexpr int Bell = 60;
constexpr int Echo = 26;
constexpr int Arp = 36;
constexpr int SoftArp = 20;
constexpr int Pluck = 32;
constexpr int SoftPluck = 20;
}  // namespace Level

constexpr int EchoDelayRows = 3;  // a dotted eighth behind the lead
// 84 bars of 16 rows make 1344 rows, which fill the 21 patterns exactly.
constexpr int SongRows = SongBars * RowsPerBar;

// XM effect numbers.
constexpr uint8_t Arpeggio = 0x0;
constexpr uint8_t PortamentoUp = 0x1;
constexpr uint8_t TonePortamento = 0x3;
constexpr uint8_t Vibrato = 0x4;
// In the volume column, 0x70 to 0x7F slide the volume up and 0x10 to 0x50 set it. The amount must
// therefore stay below 16, or it would spill into another command.
constexpr uint8_t VolumeSlideUp(int perTick) { return static_cast<uint8_t>(0x70 + perTick); }
constexpr uint8_t VolumeColumn(int volume) { return static_cast<uint8_t>(0x10 + volume); }

enum class Drums { None, Kick, KickHats, Full, Roll, Sweep };
enum class BassLine { None, Long, Octaves };
enum class Texture { None, Soft, Full };

// Four bars of a melody, one token per row.
using Melody = std::array<const char*, BarsPerPattern>;

// One pattern of the song: its chords (an empty name holds the chord
// before), what every part plays and the melody on the lead channel.
struct Section {
  // The first chord must be named, since a section does not take over the chord of the one before
  // it.
  std::array<const char*, BarsPerPattern> chords;
  int transpose;
  std::array<Drums, BarsPerPattern> drums;
  BassLine bass;
  Texture arp;
  Texture plucks;
  // Null leaves the lead channel without a melody for this section.
  const Melody* melody;
  uint8_t melodyInstrument;
  bool crash;
  int releaseBar;   // pads and bass are released at this bar (-1: never)
  float level = 1;  // every voice's volume is scaled by it
};

// Each string is one bar of up to 16 tokens. A 17th would land on the first row of the next bar,
// because rows are counted on from the bar's start.
const Melody ThemeA1 = {
    "A4 . . . C5 . E5 . A5 . . . G5 . E5 .",
    "F5 . . . E5 . C5 . A4 . . . C5 . . .",
    "E5 . . . G5 . C6 . B5 . . . G5 . E5 .",
    "D5 . . . . . . . ~E5 . . . D5 . B4 .",
};
const Melody ThemeA2 = {
    "A4 . . . C5 . E5 . A5 . . . B5 . C6 .",
    "A5 . . . . . F5 . C6 . . . A5 . F5 .",
    "G5 . . . E5 . G5 . C6 . . . D6 . E6 .",
    "D6 . . . . . B5 . G5 . . . ~A5 . . .",
};
const Melody ThemeB1 = {
    "C6 . A5 . F5 . A5 . C6 . . A5 . . G5 .",
    "B5 . G5 . D5 . G5 . B5 . . D6 . . C6 .",
    "B5 . . . G5 . . . E5 . G5 . B5 . . .",
    "A5 . . . . . . . ~C6 . . . B5 . A5 .",
};
// A slide can cross a bar line: the last bar opens with "~E6", which glides from the D6 that ends
// the bar before.
const Melody ThemeB2 = {
    "A5 . C6 . F6 . . . E6 . . C6 . . A5 .",
    "B5 . D6 . G6 . . . F6 . . D6 . . B5 .",
    "E6 . . . D6 . B5 . G5 . . . B5 . D6 .",
    "~E6 . . . . . . . C6 . . . A5 . - .",
};
const Melody ThemeC1 = {
    "G5 . . . E5 . . . G5 . A5 . G5 . E5 .",
    "D5 . . . . . B4 . D5 . . . G5 . . .",
    "E5 . . . C5 . . . E5 . A5 . . . G5 .",
    "F5 . . . . . . . E5 . . . C5 . D5 .",
};
const Melody ThemeC2 = {
    "E5 . G5 . C6 . . . B5 . C6 . D6 . E6 .",
    "D6 . . . B5 . . . G5 . . . ~A5 . B5 .",
    "C6 . . . . . A5 . E5 . . . A5 . C6 .",
    "~D6 . . . . . C6 . A5 . . . - . . .",
};
const Melody BreakBells = {
    "D5 . . . F5 . . . A5 . . . . . . .",
    "E5 . . . . . . . C5 . . . . . . .",
    "F5 . . . A5 . . . C6 . . . . . . .",
    "B5 . . . . . . . G#5 . . . - . . .",
};
const Melody EchoBells = {
    "A5 . . . E5 . . . C5 . . . E5 . . .",
    "F5 . . . . . . . A5 . . . . . . .",
    "G5 . . . E5 . . . C5 . . . E5 . . .",
    "D5 . . . . . . . B4 . . . - . . .",
};
// Empty bars add no steps, so the last E5 rings on. The bell's envelope takes 240 ticks, or 40
// rows at speed 6, and so fades out in the middle of the song's final bar.
const Melody LastBells = {
    "E5 . . . C5 . . . A4 . . . . . . .",
    "E5 . . . . . . . . . . . . . . .",
    "",
    "",
};

constexpr uint8_t LeadSynth = SongInstrument::Lead;
constexpr uint8_t Bells = SongInstrument::Bell;
using D = Drums;
// The fourth bar is not quite like the others: WriteDrums adds a fill to a full bar that ends a
// section.
constexpr std::array<Drums, 4> FourOnTheFloor = {D::Full, D::Full, D::Full, D::Full};
constexpr std::array<const char*, 4> Home = {"Am", "F", "C", "G"};
constexpr std::array<const char*, 4> Lift = {"F", "G", "Em", "Am"};
constexpr std::array<const char*, 4> Bright = {"C", "G", "Am", "F"};

// Intro, build, the first theme, the break, the drop into the second theme,
// a breath, the third theme, the climax a tone higher, a breakdown, the
// themes again and the outro; the scene cues sit on the same bars. The quiet
// sections play softer by their level, so that the drops land.
constexpr float Quiet = 0.55f;
// clang-format off
const std::array<Section, SongPatterns> Sections = {{
    {Home, 0, {D::None, D::None, D::None, D::Sweep}, BassLine::None, Texture::None, Texture::Soft, nullptr, 0, false, -1, Quiet},
    {Home, 0, {D::Kick, D::Kick, D::Kick, D::Kick}, BassLine::Octaves, Texture::None, Texture::Full, nullptr, 0, true, -1},
    {Home, 0, {D::KickHats, D::KickHats, D::KickHats, D::Roll}, BassLine::Octaves, Texture::Soft, Texture::Full, nullptr, 0, true, -1},
    {Home, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::None, &ThemeA1, LeadSynth, true, -1},
    {{"Dm", "Am", "F", "E"}, 0, {D::None, D::None, D::None, D::Roll}, BassLine::Long, Texture::None, Texture::Soft, &BreakBells, Bells, false, -1, Quiet},
    {Lift, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::None, &ThemeB1, LeadSynth, true, -1},
    {Lift, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Soft, &ThemeB2, LeadSynth, false, -1},
    {Lift, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Full, &ThemeB1, LeadSynth, true, -1},
    {Home, 0, {D::None, D::None, D::None, D::Sweep}, BassLine::Long, Texture::None, Texture::Soft, &EchoBells, Bells, false, -1, Quiet},
    {Bright, 0, {D::KickHats, D::KickHats, D::KickHats, D::KickHats}, BassLine::Octaves, Texture::Soft, Texture::Soft, &ThemeC1, LeadSynth, true, -1},
    {Bright, 0, {D::Full, D::Full, D::Full, D::Roll}, BassLine::Octaves, Texture::Full, Texture::Soft, &ThemeC2, LeadSynth, true, -1},
    {Home, 2, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Full, &ThemeA1, LeadSynth, true, -1},
    {Home, 2, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Full, &ThemeA2, LeadSynth, true, -1},
    {Home, 0, {D::None, D::None, D::None, D::Roll}, BassLine::Long, Texture::None, Texture::Soft, &EchoBells, Bells, false, -1, Quiet},
    {Lift, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::None, &ThemeB2, LeadSynth, true, -1},
    {Home, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Soft, &ThemeA1, LeadSynth, true, -1},
    {Home, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Full, &ThemeA2, LeadSynth, true, -1},
    {Bright, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::None, &ThemeC1, LeadSynth, true, -1},
    {Home, 0, {D::KickHats, D::KickHats, D::KickHats, D::KickHats}, BassLine::Octaves, Texture::Soft, Texture::Soft, &EchoBells, Bells, false, -1, Quiet},
    {Lift, 0, FourOnTheFloor, BassLine::Octaves, Texture::Full, Texture::Full, &ThemeB1, LeadSynth, true, -1},
    {{"Am", "", "", ""}, 0, {D::None, D::None, D::None, D::None}, BassLine::Long, Texture::None, Texture::Soft, &LastBells, Bells, true, 2, Quiet},
}};
// clang-format on

// The note of pitch class `pitch` within the twelve semitones from `low`.
int InWindow(int pitch, int low) { return low + ((pitch - low) % 12 + 12) % 12; }

// Only the pitch class moves here; the parts choose the octave afterwards with InWindow. In the
// climax F becomes G, and the pad's root goes from 53 down to 43 instead of up to 55.
Chord Transposed(const char* name, int transpose) {
  Chord chord = ParseChord(name);
  chord.root = (chord.root + transpose) % 12;
  return chord;
}

// Keeps a reference to the module, which must outlive it and must already hold all its patterns.
// Writing to a cell replaces whatever an earlier part put there.
class Score {
 public:
  explicit Score(XmModule& module) : module_(module) {}

  // The cell at a row counted from the start of the song; rows past the end
  // fall away.
  void Put(int absoluteRow, int channel, const XmCell& cell) {
    // Lets parts write past a bar's end without checking, such as a sweep whose key-off falls on
    // the row after its bar.
    if (absoluteRow < 0 || absoluteRow >= SongRows) return;
    // Row 100 of the song is row 36 of pattern 1.
    XmPattern& pattern = module_.patterns[absoluteRow / RowsPerPattern];
    pattern.At(absoluteRow % RowsPerPattern, channel, module_.channels) = cell;
  }
  // Unlike Put this does not check the row, so the caller must stay within 0 to SongRows - 1.
  XmCell& At(int absoluteRow, int channel) {
    XmPattern& pattern = module_.patterns[absoluteRow / RowsPerPattern];
    return pattern.At(absoluteRow % RowsPerPattern, channel, module_.channels);
  }
  void Hit(int bar, int row, int channel, int semitone, uint8_t instrument, int volume) {
    Put(bar * RowsPerBar + row, channel, XmCell{XmNote(semitone), instrument, Volume(volume), 0, 0});
  }
  // The volume column of a voice at `volume` in the section being written.
  uint8_t Volume(int volume) const { return VolumeColumn(static_cast<int>(std::lround(volume * level_))); }
  // The level stays in force until the next call, so it has to be set before a section's first
  // note. At 0.55 a bass volume of 34 is written as 19.
  void SetSectionLevel(float level) { level_ = level; }
  void Release(int absoluteRow, int channel) { Put(absoluteRow, channel, XmCell{XmKeyOff, 0, 0, 0, 0}); }

 private:
  XmModule& module_;
  float level_ = 1;
};

constexpr int DrumPitch = 48;  // C-4 plays a drum at the rate it was made

// Fills one bar with noise that climbs in pitch and loudness. At speed 6 the slide adds 5 per row,
// so from 4 the volume reaches 64 after 12 more rows. The section's level therefore lowers the
// start of the sweep but not its peak.
void WriteRiser(Score& score, int bar) {
  const int start = bar * RowsPerBar;
  score.Put(start, Channel::Effects,
            XmCell{XmNote(DrumPitch), SongInstrument::Riser, score.Volume(Level::RiserStart), PortamentoUp, 0x10});
  // These rows carry no note or instrument, which would restart the sample and reset its volume.
  // The effects are repeated because they act just on the rows that hold them.
  for (int row = 1; row < RowsPerBar; ++row)
    score.Put(start + row, Channel::Effects, XmCell{0, 0, VolumeSlideUp(1), PortamentoUp, 0x10});
  // The sample loops and is given no envelope, so without this key-off the noise would run on into
  // the next section.
  score.Release(start + RowsPerBar, Channel::Effects);
}

void WriteKicks(Score& score, int bar, int beats) {
  for (int beat = 0; beat < beats; ++beat)
    score.Hit(bar, beat * 4, Channel::Kick, DrumPitch, SongInstrument::Kick, Level::Kick);
}

void WriteFullBar(Score& score, int bar, bool fill) {
  WriteKicks(score, bar, 4);
  score.Hit(bar, 4, Channel::Snare, DrumPitch, SongInstrument::Snare, Level::Snare);
  score.Hit(bar, 12, Channel::Snare, DrumPitch, SongInstrument::Snare, Level::Snare);
  // Open and closed hats share one channel, so the closed hat on the following row cuts the open
  // one short.
  for (int row = 0; row < RowsPerBar; ++row) {
    if (row % 4 == 2)
      score.Hit(bar, row, Channel::Hats, DrumPitch, SongInstrument::OpenHat, Level::OpenHat);
    else
      score.Hit(bar, row, Channel::Hats, DrumPitch, SongInstrument::ClosedHat,
                row % 2 == 0 ? Level::ClosedHat : Level::GhostHat);
  }
  if (!fill) return;
  // The fill falls from tom to tom on rows 10, 13 and 14 and ends with a snare at half volume just
  // before the next downbeat.
  score.Hit(bar, 15, Channel::Snare, DrumPitch, SongInstrument::Snare, Level::Snare / 2);
  constexpr int TomPitches[] = {55, 52, 48};
  constexpr int TomRows[] = {10, 13, 14};
  for (int i = 0; i < 3; ++i)
    score.Hit(bar, TomRows[i], Channel::Effects, TomPitches[i], SongInstrument::Tom, Level::Tom);
}

// Eighths, then sixteenths, rising to the downbeat of the next section.
void WriteRoll(Score& score, int bar) {
  // Three beats leave the bar's last quarter to the snare and the sweep.
  WriteKicks(score, bar, 3);
  for (int row = 0; row < RowsPerBar; ++row) {
    // Skipping odd rows in the first half gives hits on 0, 2, 4 and 6, then on every row from 8.
    if (row < 8 && row % 2 == 1) continue;
    score.Hit(bar, row, Channel::Snare, DrumPitch, SongInstrument::Snare, 16 + row * (Level::Snare + 8 - 16) / 15);
  }
  WriteRiser(score, bar);
}

void WriteDrums(Score& score, int bar, Drums drums, bool lastBarOfSection) {
  switch (drums) {
    case Drums::None: return;
    case Drums::Kick: WriteKicks(score, bar, 4); return;
    case Drums::KickHats:
      WriteKicks(score, bar, 4);
      // The hats fall on rows 2, 6, 10 and 14, halfway between the kicks.
      for (int row = 2; row < RowsPerBar; row += 4)
        score.Hit(bar, row, Channel::Hats, DrumPitch, SongInstrument::ClosedHat, Level::ClosedHat + 4);
      return;
    case Drums::Full: WriteFullBar(score, bar, lastBarOfSection); return;
    case Drums::Roll: WriteRoll(score, bar); return;
    case Drums::Sweep: WriteRiser(score, bar); return;
  }
}

void WriteBass(Score& score, int bar, const Chord& chord, BassLine line, bool newChord) {
  // InWindow moves a pitch class into the octave that starts at its second argument: A, class 9,
  // gives 21, while G#, class 8, gives 32.
  const int root = InWindow(chord.root, 21);  // A-1 to G#2
  switch (line) {
    case BassLine::None: return;
    case BassLine::Long:
      // A held chord keeps the notes already sounding; striking them again would break the long
      // line.
      if (!newChord) return;
      score.Hit(bar, 0, Channel::Bass, root, SongInstrument::Bass, Level::Bass);
      score.Hit(bar, 8, Channel::Bass, root + 12, SongInstrument::Bass, Level::BassOffbeat);
      return;
    case BassLine::Octaves:
      for (int row = 0; row < RowsPerBar; row += 2) {
        const bool onBeat = row % 4 == 0;
        score.Hit(bar, row, Channel::Bass, onBeat ? root : root + 12, SongInstrument::Bass,
                  onBeat ? Level::Bass : Level::BassOffbeat);
      }
      return;
  }
}

void WritePads(Score& score, int bar, const Chord& chord) {
  // Each tone is fitted into 43 to 54 by itself, so chords come out inverted where needed. Am
  // gives 45, 48 and 52, and F gives 53, 45 and 48, which keeps the pads in one register.
  for (int voice = 0; voice < 3; ++voice)
    score.Hit(bar, 0, Channel::FirstPad + voice, InWindow(chord.Tone(voice), 43), SongInstrument::Pad, Level::Pad);
}

// The chord as a tracker arpeggio: root, third and fifth on successive ticks.
void WriteArp(Score& score, int bar, const Chord& chord, Texture texture) {
  if (texture == Texture::None) return;
  // The two digits are the semitones above the root: 3 or 4 for the third and 7 for the fifth.
  // With six ticks to a row the three-note cycle runs exactly twice.
  const uint8_t intervals = chord.minor ? 0x37 : 0x47;
  const int root = InWindow(chord.root, 57);
  const int level = texture == Texture::Full ? Level::Arp : Level::SoftArp;
  // Odd rows strike nothing but still carry the arpeggio, because without it the ringing note
  // would fall back to the bare root.
  for (int row = 0; row < RowsPerBar; ++row) {
    const bool strike = row % 2 == 0;
    score.Put(bar * RowsPerBar + row, Channel::Arp,
              strike ? XmCell{XmNote(root), SongInstrument::Pluck, score.Volume(level), Arpeggio, intervals}
                     : XmCell{0, 0, 0, Arpeggio, intervals});
  }
}

// Broken chords in sixteenths, up and down.
void WritePlucks(Score& score, int bar, const Chord& chord, Texture texture) {
  if (texture == Texture::None) return;
  const int base = InWindow(chord.root, 57);
  const int third = chord.minor ? 3 : 4;
  // Root, third, fifth, octave and the third above it; for Am these are 57, 60, 64, 69 and 72.
  // Figure holds indices into this list and must stay within 0 to 4.
  const int tones[] = {base, base + third, base + 7, base + 12, base + 12 + third};
  constexpr int Figure[RowsPerBar] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1};
  const int level = texture == Texture::Full ? Level::Pluck : Level::SoftPluck;
  for (int row = 0; row < RowsPerBar; ++row)
    score.Hit(bar, row, Channel::Pluck, tones[Figure[row]], SongInstrument::Pluck, row % 4 == 0 ? level + 4 : level);
}

// The melody on the lead channel and, a dotted eighth later and softer, on
// the echo channel. Slides glide with tone portamento; long notes get a
// vibrato after they have settled.
void WriteMelody(Score& score, int firstBar, const Melody& melody, uint8_t instrument, int transpose) {
  // The speed goes into the first row of a slide, and the rows after it carry 0, which makes XM
  // reuse that speed.
  constexpr uint8_t SlideSpeed = 0x0C;
  constexpr uint8_t VibratoSpeedDepth = 0x35;
  constexpr int VibratoAfterRows = 3;
  const int level = instrument == SongInstrument::Bell ? Level::Bell : Level::Lead;
  for (int barInSection = 0; barInSection < BarsPerPattern; ++barInSection) {
    const int barStart = (firstBar + barInSection) * RowsPerBar;
    for (const MelodyStep& step : ParseMelody(melody[barInSection])) {
      const int row = barStart + step.row;
      // The melody moves by plain addition, so unlike the chords it keeps its shape when
      // transposed. A release has no pitch of its own and ignores this value.
      const uint8_t note = XmNote(step.semitone + transpose);
      switch (step.kind) {
        case MelodyStep::Kind::Release: score.Release(row, Channel::Lead); break;
        case MelodyStep::Kind::Play:
          score.Put(row, Channel::Lead, XmCell{note, instrument, score.Volume(level), 0, 0});
          // A note of 4 rows gets vibrato on its last row alone, and shorter ones get none.
          // Stopping at the step's length keeps the next step's cell from being overwritten, and
          // no vibrato crosses the bar line.
          for (int held = VibratoAfterRows; held < step.length; ++held)
            score.Put(row + held, Channel::Lead, XmCell{0, 0, 0, Vibrato, VibratoSpeedDepth});
          break;
        case MelodyStep::Kind::Slide:
          // Without an instrument or volume the sounding note keeps its envelope and loudness, and
          // the effect bends it to the new pitch. Some note must already be playing on the
          // channel.
          score.Put(row, Channel::Lead, XmCell{note, 0, 0, TonePortamento, SlideSpeed});
          // The glide lasts three rows at most, or fewer if the next step comes sooner.
          for (int held = 1; held < step.length && held < 3; ++held)
            score.Put(row + held, Channel::Lead, XmCell{0, 0, 0, TonePortamento, 0});
          break;
      }
    }
  }
}

// The echo repeats every cell of the lead channel later, softer by the
// echo's share of the lead's level.
void WriteEcho(Score& score) {
  // Starts at row 1340, whose echo falls on the song's last row, 1343. Rows 0 to 2 of the echo
  // channel stay empty.
  for (int row = SongRows - 1 - EchoDelayRows; row >= 0; --row) {
    XmCell cell = score.At(row, Channel::Lead);
    // Cells that start a note carry an instrument and a set volume, and only these are scaled: a
    // lead at 62 echoes at 26. In the others the volume byte is 0, meaning no change, and
    // subtracting the base would make it negative. The section's level is already in the lead's
    // volume and is not applied again.
    if (cell.instrument != 0) cell.volume = VolumeColumn((cell.volume - VolumeColumn(0)) * Level::Echo / Level::Lead);
    score.Put(row + EchoDelayRows, Channel::Echo, cell);
  }
}

void WriteSection(Score& score, int index, const Section& section, const Section* previous) {
  const int firstBar = index * BarsPerPattern;
  // Comes first because everything below takes its volume from it.
  score.SetSectionLevel(section.level);
  if (section.crash) score.Hit(firstBar, 0, Channel::Crash, DrumPitch, SongInstrument::Crash, Level::Crash);
  // If this section has no melody, a note left over from the section before has to be released
  // here, since nothing else would end it.
  if (section.melody)
    WriteMelody(score, firstBar, *section.melody, section.melodyInstrument, section.transpose);
  else if (previous && previous->melody)
    score.Release(firstBar * RowsPerBar, Channel::Lead);
  // Declared outside the loop so that a bar with an empty chord name goes on with the last chord.
  Chord chord;
  for (int bar = 0; bar < BarsPerPattern; ++bar) {
    const int songBar = firstBar + bar;
    // With -1 this never matches. In the last section it is 2, so pads and bass are let go at bar
    // 82 and fade while the cue sheet darkens the screen.
    if (bar == section.releaseBar) {
      for (int voice = 0; voice < 3; ++voice) score.Release(songBar * RowsPerBar, Channel::FirstPad + voice);
      score.Release(songBar * RowsPerBar, Channel::Bass);
    }
    // From the release on, drums, arpeggios and plucks are left out too. The melody is not
    // affected, because it was written above for all four bars.
    if (section.releaseBar >= 0 && bar >= section.releaseBar) continue;
    const bool newChord = section.chords[bar][0] != '\0';
    // Pads are struck just when the chord changes; over a held chord their envelope sustains the
    // sound.
    if (newChord) {
      chord = Transposed(section.chords[bar], section.transpose);
      WritePads(score, songBar, chord);
    }
    WriteDrums(score, songBar, section.drums[bar], bar == BarsPerPattern - 1);
    WriteBass(score, songBar, chord, section.bass, newChord);
    WriteArp(score, songBar, chord, section.arp);
    WritePlucks(score, songBar, chord, section.plucks);
  }
}

void WriteCues(Score& score) {
  // Uses Put rather than Hit, because the volume column here holds the command's parameter and
  // must not be scaled by a section's level. A flash of 4 is written as 0x14, and a parameter of 0
  // as 0x10, which still differs from an empty column.
  for (const SongCue& cue : SongCues())
    score.Put(cue.AbsoluteRow(), SyncChannel,
              XmCell{XmNote(48), SyncInstrumentOf(cue.command), VolumeColumn(cue.parameter), 0, 0});
}

}  // namespace

// At speed 6 and 125 bpm a row lasts 0.12 seconds and a bar 1.92, so the 84 bars take about 161
// seconds. Changing either value shifts the cues in time along with the music, as they are placed
// by row.
XmModule ComposeSong() {
  XmModule module;
  module.name = "show";
  module.channels = SongChannels;
  module.speed = SongSpeed;
  module.bpm = SongBpm;
  // Each order plays the pattern of the same number, which lets Score find a pattern by dividing
  // the song row.
  for (int order = 0; order < SongPatterns; ++order) {
    module.orders.push_back(static_cast<uint8_t>(order));
    module.patterns.push_back(module.EmptyPattern(RowsPerPattern));
  }
  module.instruments = SongInstruments();
  Score score(module);
  for (int index = 0; index < SongPatterns; ++index)
    WriteSection(score, index, Sections[index], index > 0 ? &Sections[index - 1] : nullptr);
  WriteEcho(score);
  WriteCues(score);
  return module;
}

}  // namespace content
