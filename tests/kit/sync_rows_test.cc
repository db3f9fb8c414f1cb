// The sync rule on the 14th channel, through the whole road: modules written
// by the XM writer, played by libxmp, cues read by the cue lister.
#include "kit/sync_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "kit/kit.h"
#include "kit/module_fixtures.h"
#include "kit/sync_cues.h"

namespace {

using content::XmCell;
using content::XmKeyOff;
using kit_test::Cell;

// Channels count from 0 in At, so 13 is the fourteenth. The fixture module has exactly 14 channels
// by default, which makes this its last one.
constexpr int SyncChannel = 13;

// Holds only what the row rule decides. The defaulted equality lets a whole vector of cues be
// compared at once, so a missing, surplus or reordered cue fails the case just as a wrong value
// does.
struct ExpectedCue {
  int row;
  int32_t command;
  int32_t parameter;
  friend bool operator==(const ExpectedCue&, const ExpectedCue&) = default;
};

// Lets a failed comparison print readable cues. std::hex stays set on a stream, so std::dec must
// follow the command; without it a parameter of 16 would print as 10.
std::ostream& operator<<(std::ostream& out, const ExpectedCue& cue) {
  return out << "{row " << cue.row << ", 0x" << std::hex << cue.command << std::dec << ", " << cue.parameter << "}";
}

// One cell to write into the otherwise empty pattern; row and channel both count from 0.
struct PlacedCell {
  int row;
  int channel;
  XmCell cell;
};

// Writes the module out as XM bytes and lists the cues from those, so writer and player are both
// part of what is checked. The function returns a value, which rules out ASSERT here: after a
// failed listing it carries on and returns whatever cues were filled in.
std::vector<ExpectedCue> CuesOf(const content::XmModule& module) {
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  std::vector<kit::SyncCue> cues;
  EXPECT_EQ(kit::ListSyncCues(bytes.data(), bytes.size(), cues), 0);
  std::vector<ExpectedCue> rows;
  for (const kit::SyncCue& cue : cues) rows.push_back({cue.row, cue.command, cue.parameter});
  return rows;
}

// In the fixture module instrument k < 65 has default volume k - 1 and the
// sync instruments 65 ... 71 have 10 ... 16.
TEST(SyncRows, SyncInstrumentsOnTheFourteenthChannelRaiseTheirCommands) {
  struct Case {
    const char* what;
    std::vector<PlacedCell> cells;
    std::vector<ExpectedCue> cues;
  };
  // In the volume column 0x10 to 0x50 set volumes 0 to 64, so 0x30 gives 0x30 - 0x10 = 32, and a
  // Cxx value above 64, such as 0x7F, is expected as 64. Row numbers missing from an expected list
  // matter as much as those present. In the case of the kept volume, row 3 holds only 0x30 and
  // raises nothing, yet the bare note on row 4 must raise with 32; likewise the C08 on row 5 is
  // heard of only in row 6's parameter of 8.
  const Case cases[] = {
      {"each sync instrument gives its command and its sample's default volume",
       {{0, SyncChannel, Cell(49, 65)},
        {1, SyncChannel, Cell(49, 66)},
        {2, SyncChannel, Cell(49, 67)},
        {3, SyncChannel, Cell(49, 68)},
        {4, SyncChannel, Cell(49, 69)},
        {5, SyncChannel, Cell(49, 70)},
        {6, SyncChannel, Cell(49, 71)}},
       {{0, 0x40, 10}, {1, 0x41, 11}, {2, 0x42, 12}, {3, 0x43, 13}, {4, 0x44, 14}, {5, 0x45, 15}, {6, 0x46, 16}}},
      {"an instrument number without a note raises too", {{0, SyncChannel, Cell(0, 66)}}, {{0, 0x41, 11}}},
      {"the volume column overrides the default volume, Cxx overrides both",
       {{0, SyncChannel, Cell(49, 65, 0x30)},
        {1, SyncChannel, Cell(49, 65, 0x30, 0x0C, 0x05)},
        {2, SyncChannel, Cell(49, 65, 0, 0x0C, 0x40)},
        {3, SyncChannel, Cell(49, 65, 0x50)},
        {4, SyncChannel, Cell(49, 65, 0x10)},
        {5, SyncChannel, Cell(49, 65, 0, 0x0C, 0x7F)}},
       {{0, 0x40, 32}, {1, 0x40, 5}, {2, 0x40, 64}, {3, 0x40, 64}, {4, 0x40, 0}, {5, 0x40, 64}}},
      {"a note alone after a sync instrument raises with the volume the channel kept",
       {{0, SyncChannel, Cell(49, 67)},
        {1, SyncChannel, Cell(50, 0)},
        {2, SyncChannel, Cell(51, 0, 0x20)},
        {3, SyncChannel, Cell(0, 0, 0x30)},
        {4, SyncChannel, Cell(52, 0)},
        {5, SyncChannel, Cell(0, 0, 0, 0x0C, 0x08)},
        {6, SyncChannel, Cell(53, 0)}},
       {{0, 0x42, 12}, {1, 0x42, 12}, {2, 0x42, 16}, {4, 0x42, 32}, {6, 0x42, 8}}},
      {"key-off raises nothing, but its instrument becomes the channel's last",
       {{0, SyncChannel, Cell(XmKeyOff, 65)}, {1, SyncChannel, Cell(XmKeyOff, 0)}, {2, SyncChannel, Cell(49, 0)}},
       {{2, 0x40, 10}}},
      {"tone portamento by effect 3xx or by the volume column raises nothing",
       {{0, SyncChannel, Cell(49, 65, 0, 0x03, 0x10)},
        {1, SyncChannel, Cell(49, 66, 0xF3)},
        {2, SyncChannel, Cell(49, 67, 0xF0, 0x03, 0x00)}},
       {}},
      {"a note with tone portamento after a sync instrument still raises (only the instrument is excepted)",
       {{0, SyncChannel, Cell(0, 66, 0x28)}, {1, SyncChannel, Cell(50, 0, 0, 0x03, 0x10)}},
       {{0, 0x41, 24}, {1, 0x41, 24}}},
      {"other instruments on the sync channel raise nothing and end a sync instrument's notes",
       {{0, SyncChannel, Cell(49, 64)},
        {1, SyncChannel, Cell(49, 5)},
        {2, SyncChannel, Cell(49, 65)},
        {3, SyncChannel, Cell(0, 3)},
        {4, SyncChannel, Cell(50, 0)}},
       {{2, 0x40, 10}}},
      {"sync instruments on other channels raise nothing",
       {{0, 12, Cell(49, 65)}, {1, 0, Cell(49, 66)}, {2, 12, Cell(50, 0)}},
       {}},
  };
  // A fresh module for each case keeps cells, the channel's last instrument and its kept volume
  // from leaking into the next. EXPECT lets the remaining cases run after a failure, with the
  // case's text telling which one it was.
  for (const Case& c : cases) {
    content::XmModule module = kit_test::SyncTestModule();
    // The last argument is the pattern's channel count and must match the 14 channels
    // SyncTestModule makes by default.
    for (const PlacedCell& placed : c.cells) module.patterns[0].At(placed.row, placed.channel, 14) = placed.cell;
    EXPECT_EQ(CuesOf(module), c.cues) << c.what;
  }
}

// An instrument number reaches the sample mapped for the row's note (or the
// channel's last note); a sync instrument without samples gives volume 0.
TEST(SyncRows, DefaultVolumeComesFromTheMappedSample) {
  content::XmModule module = kit_test::SyncTestModule();
  // Cells number instruments from 1 while the vector counts from 0, hence 65 - 1. This
  // instrument's first sample has default volume 10.
  content::XmInstrument& twoSamples = module.instruments[65 - 1];
  twoSamples.samples.push_back(kit_test::ToneInstrument(50).samples[0]);
  // The map is indexed by note - 1: note 61 reads entry 60 and gets volume 50, while note 49 reads
  // entry 48 and stays on the first sample with 10.
  for (int k = 60; k < 96; ++k) twoSamples.noteSample[k] = 1;  // notes 61 and up play the second sample
  // Instrument 66 keeps its place in the list but has no sample to take a volume from. The cue
  // must still come, with parameter 0.
  module.instruments[66 - 1].samples.clear();
  auto& p = module.patterns[0];
  p.At(0, SyncChannel, 14) = Cell(49, 65);
  p.At(1, SyncChannel, 14) = Cell(61, 65);
  p.At(2, SyncChannel, 14) = Cell(0, 65);  // the last note was 61
  p.At(3, SyncChannel, 14) = Cell(49, 66);
  // A volume in the column counts even without a sample: 0x2A - 0x10 = 26.
  p.At(4, SyncChannel, 14) = Cell(49, 66, 0x2A);
  const std::vector<ExpectedCue> expected = {{0, 0x40, 10}, {1, 0x40, 50}, {2, 0x40, 50}, {3, 0x41, 0}, {4, 0x41, 26}};
  EXPECT_EQ(CuesOf(module), expected);
}

TEST(SyncCues, OrderRowAndSecondsUntilTheSongEnds) {
  content::XmModule module = kit_test::SyncTestModule(16);
  // Pattern 0 is played twice, so its one sync cell must give two cues, told apart by their order.
  module.orders = {0, 1, 0};
  module.restart = 1;
  module.patterns.push_back(module.EmptyPattern(8));
  module.patterns[0].At(2, SyncChannel, 14) = Cell(49, 70);
  // Effect 0x0F sets the speed for small parameters and the tempo from 0x20 up, so 150 changes the
  // BPM and leaves the speed at 6.
  module.patterns[1].At(0, 0, 14) = Cell(0, 0, 0, 0x0F, 150);  // BPM 150 from this row on
  module.patterns[1].At(3, SyncChannel, 14) = Cell(0, 71);
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  std::vector<kit::SyncCue> cues;
  ASSERT_EQ(kit::ListSyncCues(bytes.data(), bytes.size(), cues), 0);

  // Speed 6: a row is 6 ticks of 2.5/125 s = 0.12 s, after the change 0.1 s.
  // The song ends where order 2 would be followed by the restart at order 1.
  ASSERT_EQ(cues.size(), 3u);
  const struct {
    int order, row;
    double seconds;
    int32_t command;
  } expected[] = {
      {0, 2, 2 * 0.12, 0x45}, {1, 3, 16 * 0.12 + 3 * 0.1, 0x46}, {2, 2, 16 * 0.12 + 8 * 0.1 + 2 * 0.1, 0x45}};
  // The size was asserted above, so expected[i] stays in bounds. The tempo change outlasts its
  // pattern: order 2 plays pattern 0 again, but now at 0.1 s a row. Its cue is therefore due at
  // 1.92 + 0.8 + 0.2 = 2.92 s, not at 2.96 s as it would be with rows of 0.12 s.
  for (size_t i = 0; i < cues.size(); ++i) {
    EXPECT_EQ(cues[i].order, expected[i].order) << i;
    EXPECT_EQ(cues[i].row, expected[i].row) << i;
    EXPECT_NEAR(cues[i].seconds, expected[i].seconds, 1e-9) << i;
    EXPECT_EQ(cues[i].command, expected[i].command) << i;
  }
}

TEST(SyncCues, RefusesWhatTheKitCannotPlay) {
  std::vector<kit::SyncCue> cues;
  // A well-formed module that is one channel short: channel 13, which carries the sync cells, does
  // not exist in it.
  const std::vector<uint8_t> thirteen = content::WriteXm(kit_test::SyncTestModule(16, 13));
  EXPECT_EQ(kit::ListSyncCues(thirteen.data(), thirteen.size(), cues), KitErrorInvalidModule);
  // Bytes that are no module at all, and below them a null pointer with length 0, must give the
  // same error code as the module with too few channels.
  const std::vector<uint8_t> garbage(400, 0x41);
  EXPECT_EQ(kit::ListSyncCues(garbage.data(), garbage.size(), cues), KitErrorInvalidModule);
  EXPECT_EQ(kit::ListSyncCues(nullptr, 0, cues), KitErrorInvalidModule);
}

}  // namespace
