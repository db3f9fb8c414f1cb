// The recorder's mix made on a thread of its own: the quiet player that
// times it on the show's thread ticks exactly as the full player does, and
// the samples taken from the mixing thread are the full player's.
#include "kit/mix_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/song/song.h"
#include "content/song/xm_module.h"
#include "kit/module_fixtures.h"
#include "kit/module_player.h"

namespace {

using kit_test::Cell;

constexpr int Channels = 14;
constexpr uint8_t ExtendedEffect = 0x0E;
constexpr uint8_t SetSpeedOrTempo = 0x0F;
constexpr uint8_t SyncInstrument = 65;
constexpr int SyncChannel = 13;

// Notes on two channels, one sliding, and a sync row every 8 rows.
content::XmModule SoundingModule(int patterns) {
  content::XmModule module = kit_test::SyncTestModule(32);
  module.patterns.resize(static_cast<size_t>(patterns), module.patterns[0]);
  module.orders.clear();
  for (int p = 0; p < patterns; ++p) {
    module.orders.push_back(static_cast<uint8_t>(p));
    for (int row = 0; row < 32; row += 3) {
      module.patterns[p].At(row, 0, Channels) = Cell(static_cast<uint8_t>(30 + (row + p) % 40), 64);
      module.patterns[p].At(row + 1, 1, Channels) = Cell(static_cast<uint8_t>(70 - row % 30), 50, 0, 0x01, 0x08);
    }
    for (int row = 0; row < 32; row += 8)
      module.patterns[p].At(row, SyncChannel, Channels) = Cell(49, static_cast<uint8_t>(SyncInstrument + row / 8));
  }
  return module;
}

content::XmModule WithTempoChanges() {
  content::XmModule module = SoundingModule(2);
  module.patterns[0].At(4, 2, Channels) = Cell(0, 0, 0, SetSpeedOrTempo, 3);     // speed 3
  module.patterns[0].At(9, 2, Channels) = Cell(0, 0, 0, SetSpeedOrTempo, 0x21);  // 33 BPM
  module.patterns[1].At(2, 2, Channels) = Cell(0, 0, 0, SetSpeedOrTempo, 0xFF);  // 255 BPM
  module.patterns[1].At(20, 2, Channels) = Cell(0, 0, 0, SetSpeedOrTempo, 0x57);
  return module;
}

content::XmModule WithPatternLoop() {
  content::XmModule module = SoundingModule(2);
  module.patterns[0].At(6, 2, Channels) = Cell(0, 0, 0, ExtendedEffect, 0x60);   // loop start
  module.patterns[0].At(13, 2, Channels) = Cell(0, 0, 0, ExtendedEffect, 0x63);  // three times back
  return module;
}

content::XmModule WithPatternDelay() {
  content::XmModule module = SoundingModule(2);
  module.patterns[0].At(8, 2, Channels) = Cell(0, 0, 0, ExtendedEffect, 0xE4);
  module.patterns[1].At(17, 2, Channels) = Cell(0, 0, 0, ExtendedEffect, 0xE1);
  return module;
}

content::XmModule WithRestartPoint() {
  content::XmModule module = SoundingModule(3);
  module.restart = 1;
  return module;
}

struct Players {
  std::unique_ptr<kit::LoadedModule> module;
  std::unique_ptr<kit::ModulePlayer> player;
};

Players StartPlayer(const std::vector<uint8_t>& bytes, const kit::PlayerFormat& format) {
  Players players;
  EXPECT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), players.module), 0);
  if (players.module) players.player = kit::ModulePlayer::Start(*players.module, format);
  EXPECT_TRUE(players.player);
  return players;
}

// What the kit reads of a tick besides its samples.
using TickTiming = std::tuple<size_t, int, int, int, int, bool, std::optional<kit::SyncCommandEvent>>;
TickTiming TimingOf(const kit::PlayedTick& tick) {
  return {tick.frames, tick.order, tick.row, tick.bpm, tick.loopCount, tick.rowStart, tick.sync};
}

struct TwinCase {
  std::string name;
  std::vector<uint8_t> bytes;
  kit::PlayerFormat format;
  int loops;  // played until the song has come round this many times
};

std::vector<TwinCase> TwinCases() {
  const kit::PlayerFormat sixteenBit{44100, 1, false};
  return {
      {"tempo_changes", content::WriteXm(WithTempoChanges()), sixteenBit, 2},
      {"pattern_loop", content::WriteXm(WithPatternLoop()), sixteenBit, 2},
      {"pattern_delay", content::WriteXm(WithPatternDelay()), sixteenBit, 2},
      {"restart_point", content::WriteXm(WithRestartPoint()), {22050, 1, true}, 3},
      {"the_shows_song", content::ComposeSongModule(), sixteenBit, 1},
  };
}

// The quiet player on the show's thread decides when each row is heard and
// what the show is told: its ticks must be the full player's to the frame.
TEST(QuietPlayerTicksTest, EveryTickTimedAsAtFullQuality) {
  for (const TwinCase& c : TwinCases()) {
    Players full = StartPlayer(c.bytes, c.format);
    Players quiet = StartPlayer(c.bytes, c.format);
    ASSERT_TRUE(full.player && quiet.player) << c.name;
    quiet.player->SetQuiet(true);
    kit::PlayedTick fullTick, quietTick;
    int ticks = 0, syncRows = 0;
    std::set<int> bpms;
    while (fullTick.loopCount < c.loops) {
      ASSERT_TRUE(full.player->PlayTick(fullTick)) << c.name;
      ASSERT_TRUE(quiet.player->PlayTick(quietTick)) << c.name;
      ASSERT_EQ(TimingOf(quietTick), TimingOf(fullTick)) << c.name << " tick " << ticks;
      ++ticks;
      if (fullTick.sync) ++syncRows;
      bpms.insert(fullTick.bpm);
    }
    EXPECT_GT(syncRows, 0) << c.name;
    EXPECT_GT(ticks, 100) << c.name;
    if (c.name == "tempo_changes") {
      EXPECT_EQ(bpms, (std::set<int>{125, 33, 255, 0x57}));
    }
  }
}

std::vector<uint8_t> FullPlayerBytes(const std::vector<uint8_t>& module, const kit::PlayerFormat& format,
                                     size_t bytes) {
  Players full = StartPlayer(module, format);
  std::vector<uint8_t> mix;
  kit::PlayedTick tick;
  while (mix.size() < bytes && full.player->PlayTick(tick))
    mix.insert(mix.end(), tick.audio, tick.audio + tick.frames * format.BytesPerFrame());
  mix.resize(bytes);
  return mix;
}

// Taken in pieces that cut across the ticks, more than the ring holds in all.
std::vector<uint8_t> TakeInPieces(kit::MixAhead& mix, size_t bytes) {
  std::vector<uint8_t> taken(bytes);
  constexpr size_t Pieces[] = {1, 881, 2, 4410, 97};
  for (size_t at = 0, i = 0; at < bytes; ++i) {
    const size_t piece = std::min(Pieces[i % std::size(Pieces)], bytes - at);
    mix.Take(taken.data() + at, piece);
    at += piece;
  }
  return taken;
}

TEST(MixAheadTest, GivesTheFullPlayersSamplesAndStartsAfreshAfterAStop) {
  const std::vector<uint8_t> bytes = content::WriteXm(WithTempoChanges());
  for (const kit::PlayerFormat& format : {kit::PlayerFormat{44100, 1, false}, kit::PlayerFormat{8000, 1, true}}) {
    std::unique_ptr<kit::LoadedModule> module;
    ASSERT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), module), 0);
    const size_t threeSeconds = 3 * static_cast<size_t>(format.rate) * format.BytesPerFrame();
    const std::vector<uint8_t> expected = FullPlayerBytes(bytes, format, threeSeconds);
    ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](uint8_t b) { return b != 0; }));

    kit::MixAhead mix(format);
    mix.Start(*module);
    EXPECT_EQ(TakeInPieces(mix, threeSeconds), expected) << format.rate;
    mix.Stop();
    mix.Start(*module);
    EXPECT_EQ(TakeInPieces(mix, 4321), std::vector<uint8_t>(expected.begin(), expected.begin() + 4321)) << format.rate;
    mix.Start(*module);  // over a ring left full
    EXPECT_EQ(TakeInPieces(mix, threeSeconds), expected) << format.rate;
  }
}

}  // namespace
