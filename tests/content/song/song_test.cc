// The show's song: its sync channel as the kit's player reads it, the scene
// lengths it gives the show, the module as two players see it, and the
// cue sheet of `show-data syncs`.
#include "content/song/song.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/show_data_tool.h"
#include "content/song/song_arrangement.h"
#include "content/song/song_score.h"
#include "kit/sync_cues.h"
#include "show/scene_list.h"
#include "show/scene_names.h"

namespace {

using content::SyncCommand;

// Composed on the first call and then shared by the tests. The static keeps the buffer alive, so
// the pointers handed to the players stay valid.
const std::vector<uint8_t>& SongBytes() {
  static const std::vector<uint8_t> bytes = content::ComposeSongModule();
  return bytes;
}

// A failed listing marks the test as failed but still returns whatever was listed, so callers
// check the size before they index.
std::vector<kit::SyncCue> ListedCues() {
  std::vector<kit::SyncCue> cues;
  EXPECT_EQ(kit::ListSyncCues(SongBytes().data(), SongBytes().size(), cues), 0);
  return cues;
}

// The kit's cues carry their command as a plain int32_t, hence the cast before comparing.
constexpr int32_t NextScene = static_cast<int32_t>(SyncCommand::NextScene);
// 6 ticks of 2.5 / 125 s per row: 0.12 s.
constexpr double RowSeconds = 6 * 2.5 / 125;
// A bar is 16 rows, so it lasts 16 * 0.12 = 1.92 s.
constexpr double SongSeconds = content::SongBars * 16 * RowSeconds;

// The left side is composed anew and the right side is the shared copy, so a composer that
// depended on changing state would show up here.
TEST(Song, ComposesTheSameBytesEveryTime) { EXPECT_EQ(content::ComposeSongModule(), SongBytes()); }

// Compares what the kit reads out of the module bytes with the cue list the song is composed from,
// one by one and in order.
TEST(Song, EverySyncRowDecodesToTheCueTheSongMeans) {
  const std::vector<kit::SyncCue> listed = ListedCues();
  const std::vector<content::SongCue>& meant = content::SongCues();
  ASSERT_EQ(listed.size(), meant.size());
  for (size_t i = 0; i < meant.size(); ++i) {
    SCOPED_TRACE("cue " + std::to_string(i));
    EXPECT_EQ(listed[i].order, meant[i].Order());
    EXPECT_EQ(listed[i].row, meant[i].PatternRow());
    EXPECT_EQ(listed[i].command, static_cast<int32_t>(meant[i].command));
    EXPECT_EQ(listed[i].parameter, meant[i].parameter);
    // A cue's time is the start of its row, counted from the top of the song: row 48 is heard at
    // 48 * 0.12 = 5.76 s.
    EXPECT_NEAR(listed[i].seconds, meant[i].AbsoluteRow() * RowSeconds, 1e-9);
  }
}

// How long each scene runs, from the times of the scene commands: the n-th
// command ends the scene that the (n-1)-th started; the show itself steps
// over bound 16, so the 15th command starts bound 17.
std::vector<std::pair<int, double>> SceneLengths(const std::vector<kit::SyncCue>& cues) {
  // The first scene starts with the song and needs no command, so 18 commands make 19 starts and
  // 18 lengths.
  std::vector<double> starts = {0.0};
  for (const kit::SyncCue& cue : cues)
    if (cue.command == NextScene) starts.push_back(cue.seconds);
  // Position k names the scene that runs from start k to start k + 1; bound 16 is left out, so k =
  // 14 is bound 15 and k = 15 is bound 17.
  const int bounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19};
  std::vector<std::pair<int, double>> lengths;
  // Stops at the shorter of the two lists: commands beyond the table's 18 entries add no length.
  for (size_t k = 0; k + 1 < starts.size() && k < std::size(bounds); ++k)
    lengths.push_back({bounds[k], starts[k + 1] - starts[k]});
  return lengths;
}

TEST(Song, EighteenSceneCommandsTakeTheShowThroughEveryScene) {
  const std::vector<kit::SyncCue> cues = ListedCues();
  const auto lengths = SceneLengths(cues);
  ASSERT_EQ(lengths.size(), 18u);
  // Counted separately because SceneLengths returns at most 18 entries and would hide a surplus
  // command.
  int commands = 0;
  for (const kit::SyncCue& cue : cues) commands += cue.command == NextScene;
  EXPECT_EQ(commands, 18);

  // Start values that the first card and the first effect replace. Bound 1, the still pictures and
  // the end card enter neither.
  double longestCard = 0, shortestEffect = 1e9;
  for (const auto& [bound, seconds] : lengths) {
    SCOPED_TRACE("bound " + std::to_string(bound) + ": " + std::to_string(seconds) + " s");
    if (bound == 1) {
      // The flown object grows as it comes; the scene ends well before it
      // would reach the viewer at t = 4,096,000 / 5,200 ticks (7.88 s).
      EXPECT_GE(seconds, 5.0);
      EXPECT_LE(seconds, 7.0);
    } else if (bound >= 2 && bound <= 7) {  // the title, the emblem and the four cards
      EXPECT_GE(seconds, 4.0);
      EXPECT_LE(seconds, 5.0);
      longestCard = std::max(longestCard, seconds);
    } else if (bound == 8 || bound == 11 || bound == 14) {  // still pictures
      EXPECT_GE(seconds, 4.0);
      EXPECT_LE(seconds, 7.0);
    } else if (bound == 19) {  // the end card, its fade to black included
      EXPECT_GE(seconds, 4.0);
      EXPECT_LE(seconds, 8.0);
    } else if (bound == 12) {
      // Only the part after the first three seconds counts as the effect, so the whole scene has
      // to last at least 13 s.
      EXPECT_GE(seconds - 3.0, 10.0) << "the landscape only begins three seconds in";
      shortestEffect = std::min(shortestEffect, seconds - 3.0);
    } else {  // the effects and the second 3D scene
      // Bounds 9 and 13 need 10 s; 10, 15, 17 and 18 need 7.5 s.
      EXPECT_GE(seconds, bound == 9 || bound == 13 ? 10.0 : 7.5);
      shortestEffect = std::min(shortestEffect, seconds);
    }
  }
  // The ranges above already imply this, at least 7.5 s against at most 5 s. Stated on its own, it
  // still holds the relation when someone changes those ranges.
  EXPECT_GT(shortestEffect, longestCard) << "the effects run longer than the cards";
  // The last cue's time is the start of its row, so that row's own 0.12 s is added to reach the
  // song's end.
  const double total = cues.back().seconds + RowSeconds;
  EXPECT_GE(total, 150.0);
  EXPECT_LE(total, 210.0);
  // The last command ends the end card with the song's last row.
  EXPECT_NEAR(cues.back().seconds, SongSeconds - RowSeconds, 1e-9);
  EXPECT_EQ(cues.back().command, NextScene);
}

// The very first cue sets the fade to 0 at time zero, and a cue that raises it must follow within
// the first second, which means by row 8 (0.96 s).
TEST(Song, TheShowFadesInFromBlackAtTheStart) {
  const std::vector<kit::SyncCue> cues = ListedCues();
  ASSERT_GE(cues.size(), 3u);
  EXPECT_EQ(cues[0].seconds, 0.0);
  EXPECT_EQ(cues[0].command, static_cast<int32_t>(SyncCommand::SetFade));
  EXPECT_EQ(cues[0].parameter, 0);
  bool fadesUp = false;
  for (const kit::SyncCue& cue : cues)
    if (cue.seconds < 1.0)
      fadesUp |= (cue.command == static_cast<int32_t>(SyncCommand::FadeUp) ||
                  cue.command == static_cast<int32_t>(SyncCommand::FadeToNormal)) &&
                 cue.parameter > 0;
  EXPECT_TRUE(fadesUp);
}

// The module belongs to the context, so it is released before the context is freed. Held in a
// unique_ptr, this also runs when an ASSERT leaves the test early.
struct ContextDeleter {
  void operator()(xmp_context context) const {
    xmp_release_module(context);
    xmp_free_context(context);
  }
};
using Context = std::unique_ptr<std::remove_pointer_t<xmp_context>, ContextDeleter>;

// Loads the same bytes into both libraries and compares channels, orders and duration, then holds
// the duration against the length worked out from the bars.
TEST(Song, LibxmpAndLibopenmptAgreeOnTheModule) {
  Context context(xmp_create_context());
  ASSERT_EQ(xmp_load_module_from_memory(context.get(), SongBytes().data(), static_cast<long>(SongBytes().size())), 0);
  ASSERT_EQ(xmp_start_player(context.get(), 44100, XMP_FORMAT_MONO), 0);
  xmp_frame_info frame;
  // The frame info is read after one frame has been played; total_time covers the whole song and
  // is in milliseconds.
  xmp_play_frame(context.get());
  xmp_get_frame_info(context.get(), &frame);
  const double xmpSeconds = frame.total_time / 1000.0;
  // Ending the player leaves the module loaded, so its info can still be read below.
  xmp_end_player(context.get());
  xmp_module_info info;
  xmp_get_module_info(context.get(), &info);

  int error = 0;
  openmpt_module* mpt = openmpt_module_create_from_memory2(SongBytes().data(), SongBytes().size(), nullptr, nullptr,
                                                           nullptr, nullptr, &error, nullptr, nullptr);
  ASSERT_NE(mpt, nullptr) << "libopenmpt error " << error;
  EXPECT_EQ(info.mod->chn, 14);
  EXPECT_EQ(openmpt_module_get_num_channels(mpt), info.mod->chn);
  EXPECT_EQ(info.mod->len, content::SongPatterns);
  EXPECT_EQ(openmpt_module_get_num_orders(mpt), info.mod->len);
  const double mptSeconds = openmpt_module_get_duration_seconds(mpt);
  // One percent leaves room for the players' different timing: 1.5 s on a song of 150 s.
  EXPECT_NEAR(mptSeconds, xmpSeconds, 0.01 * xmpSeconds);
  EXPECT_NEAR(xmpSeconds, SongSeconds, 0.01 * SongSeconds);
  EXPECT_GE(xmpSeconds, 150.0);
  EXPECT_LE(xmpSeconds, 240.0);

  // libopenmpt plays it too: the first beats are not silent.
  std::vector<int16_t> audio(44100 * 4);
  // The call returns the number of frames it rendered, which is smaller when the song ends early;
  // four seconds are 176,400 frames.
  ASSERT_EQ(openmpt_module_read_mono(mpt, 44100, audio.size(), audio.data()), audio.size());
  int peak = 0;
  for (int16_t v : audio) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 1000);
  openmpt_module_destroy(mpt);
}

// libxmp's view of a cell: notes shifted by 12, key off as its own value,
// set-volume as volume + 1 and the other volume-column commands elsewhere.
void ExpectSameCell(const xmp_event& got, const content::XmCell& cell) {
  // A key off that comes with an instrument number is read by libxmp as a fade, one without it as
  // a plain key off.
  if (cell.note == content::XmKeyOff)
    EXPECT_EQ(got.note, cell.instrument != 0 ? XMP_KEY_FADE : XMP_KEY_OFF);
  else
    EXPECT_EQ(got.note, cell.note == 0 ? 0 : cell.note + 12);
  EXPECT_EQ(got.ins, cell.instrument);
  // Volume bytes 0x10 to 0x50 set volumes 0 to 64, which libxmp stores as 1 to 65 so that 0 can
  // mean no volume: 0x10 becomes 1 and 0x50 becomes 65.
  EXPECT_EQ(got.vol, cell.volume >= 0x10 && cell.volume <= 0x50 ? cell.volume - 0x0F : 0);
  // From 0x60 on the byte is a command, which libxmp moves to its second effect slot. Only its
  // presence is checked, not its translated value.
  if (cell.volume >= 0x60) {
    EXPECT_NE(got.f2t, 0);
  }
  EXPECT_EQ(got.fxt, cell.effect);
  EXPECT_EQ(got.fxp, cell.parameter);
}

// Compares the composed structure with what libxmp reads back from the written bytes, so an error
// in the writer shows as a difference in a cell, an envelope or a sample.
TEST(Song, RoundTripsThroughLibxmpWithItsPatternsAndInstruments) {
  const content::XmModule song = content::ComposeSong();
  Context context(xmp_create_context());
  ASSERT_EQ(xmp_load_module_from_memory(context.get(), SongBytes().data(), static_cast<long>(SongBytes().size())), 0);
  xmp_module_info info;
  xmp_get_module_info(context.get(), &info);
  const xmp_module& mod = *info.mod;
  EXPECT_EQ(mod.spd, 6);
  EXPECT_EQ(mod.bpm, 125);
  ASSERT_EQ(mod.ins, 71);
  // The loader may hold more patterns than were written; only the written ones are compared.
  ASSERT_GE(mod.pat, static_cast<int>(song.patterns.size()));
  for (size_t order = 0; order < song.orders.size(); ++order) EXPECT_EQ(mod.xxo[order], song.orders[order]);

  for (size_t p = 0; p < song.patterns.size(); ++p) {
    ASSERT_EQ(mod.xxp[p]->rows, song.patterns[p].rows);
    for (int row = 0; row < song.patterns[p].rows; ++row)
      for (int ch = 0; ch < song.channels; ++ch) {
        SCOPED_TRACE("pattern " + std::to_string(p) + " row " + std::to_string(row) + " channel " + std::to_string(ch));
        // libxmp finds a cell through the pattern's track number for the channel, while the song
        // stores its cells row by row: with 14 channels, row 2, channel 13 is cell 2 * 14 + 13 =
        // 41.
        ExpectSameCell(mod.xxt[mod.xxp[p]->index[ch]]->event[row], song.patterns[p].cells[row * song.channels + ch]);
      }
  }

  for (size_t i = 0; i < song.instruments.size(); ++i) {
    const content::XmInstrument& instrument = song.instruments[i];
    const xmp_instrument& got = mod.xxi[i];
    SCOPED_TRACE("instrument " + std::to_string(i + 1));
    ASSERT_EQ(got.nsm, static_cast<int>(instrument.samples.size()));
    EXPECT_EQ(got.aei.npt, static_cast<int>(instrument.volumeEnvelope.points.size()));
    // The envelope is a flat array of pairs, tick then value, so point k sits at 2k and 2k + 1.
    for (size_t k = 0; k < instrument.volumeEnvelope.points.size(); ++k) {
      EXPECT_EQ(got.aei.data[2 * k], instrument.volumeEnvelope.points[k].tick);
      EXPECT_EQ(got.aei.data[2 * k + 1], instrument.volumeEnvelope.points[k].value);
    }
    // libxmp keeps the fadeout at twice the value written in the module.
    EXPECT_EQ(got.rls, 2 * instrument.fadeout);
    // An instrument without samples has no sub-instrument to look at, so the checks of the first
    // sample are skipped.
    if (instrument.samples.empty()) continue;
    const content::XmSample& sample = instrument.samples[0];
    // The sub-instrument names its sample by index into the module's common sample table.
    const xmp_sample& stored = mod.xxs[got.sub[0].sid];
    EXPECT_EQ(got.sub[0].vol, sample.volume);
    EXPECT_EQ(got.sub[0].xpo, sample.relativeNote);
    // The length counts frames, not bytes, for both widths. It must match before the loop below
    // reads the stored data.
    ASSERT_EQ(stored.len, static_cast<int>(sample.frames.size()));
    EXPECT_EQ((stored.flg & XMP_SAMPLE_LOOP) != 0, sample.loop != content::XmLoop::None);
    const auto* data16 = reinterpret_cast<const int16_t*>(stored.data);
    const auto* data8 = reinterpret_cast<const int8_t*>(stored.data);
    // The song holds frames as 16-bit values even for 8-bit samples, so the stored data is read at
    // the sample's own width. ASSERT stops at the first wrong frame.
    for (size_t f = 0; f < sample.frames.size(); ++f)
      ASSERT_EQ(sample.sixteenBit ? data16[f] : data8[f], sample.frames[f]) << "frame " << f;
  }
}

TEST(Song, SyncInstrumentsAreShortSilentSamples) {
  const content::XmModule song = content::ComposeSong();
  ASSERT_EQ(song.instruments.size(), 71u);
  // Instrument numbers start at 1, so 65 to 71 are entries 64 to 70 of the vector.
  for (int number = 65; number <= 71; ++number) {
    const content::XmInstrument& instrument = song.instruments[number - 1];
    ASSERT_EQ(instrument.samples.size(), 1u) << number;
    EXPECT_LE(instrument.samples[0].frames.size(), 64u);
    for (int16_t frame : instrument.samples[0].frames) EXPECT_EQ(frame, 0) << number;
  }
  // Nothing but sync instruments on the sync channel, and none elsewhere.
  for (const content::XmPattern& pattern : song.patterns)
    for (int row = 0; row < pattern.rows; ++row)
      for (int ch = 0; ch < song.channels; ++ch) {
        const uint8_t instrument = pattern.cells[row * song.channels + ch].instrument;
        if (instrument == 0) continue;
        // Compares two truths, so it fails both for a sync instrument outside channel 13 and for
        // another instrument on it.
        EXPECT_EQ(instrument >= 65 && instrument <= 71, ch == 13) << "row " << row << " channel " << ch;
      }
}

// Runs `show-data syncs` with the given arguments; returns the exit status
// and what it printed.
int RunSyncs(std::vector<std::string> arguments, std::string& printed) {
  // The pointers refer to this function's own copy of the strings, which is not changed again
  // before the call. The caller passes the program's name as the first argument.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // Both streams are captured so that nothing reaches the test's log; each capture is closed again
  // below, since gtest allows just one at a time per stream.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = content::RunShowData(static_cast<int>(argv.size()), argv.data());
  printed = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return status;
}

std::filesystem::path WriteTemporary(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read as soon as the path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

TEST(SyncsCommand, PrintsTheScenesThenTheCueSheetOfTheSong) {
  const std::filesystem::path path = WriteTemporary("song_test_data.dt2", SongBytes());
  std::string printed;
  ASSERT_EQ(RunSyncs({"show-data", "syncs", path.string()}, printed), 0);
  std::filesystem::remove(path);

  std::vector<std::string> lines;
  // Cuts at each newline; two newlines in a row give the empty string that separates the list from
  // the sheet.
  for (size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(printed.substr(start, end - start));
  // The scene list, an empty line, the cue sheet.
  const auto gap = std::find(lines.begin(), lines.end(), "");
  ASSERT_NE(gap, lines.end());
  const std::vector<std::string> list(lines.begin(), gap);
  const std::vector<std::string> sheet(gap + 1, lines.end());
  ASSERT_EQ(list.size(), size_t{SceneCount} + 2);           // a heading, every scene, the end
  ASSERT_EQ(sheet.size(), content::SongCues().size() + 1);  // a heading, then one line per cue
  EXPECT_EQ(list[1], "    1  0:00.00  0:05.76  knot in flight");
  EXPECT_EQ(sheet[1], "    0    0    0.000  SetFade                0");
  // The first scene command starts scene 2 at 5.76 s.
  EXPECT_EQ(sheet[5], "    0   48    5.760  NextScene              0  2 title over water");

  // Beside each scene command, the scene it starts as show --scene numbers
  // them, 2 to 18 in order, with its name, then the end of the show; the
  // list starts each scene, and ends the show, when its command is heard.
  constexpr size_t SceneColumn = 47;
  // Characters 12 to 18 of a cue line hold the seconds, and the scene's number and name begin at
  // 47. A change in the sheet's column widths has to be followed here.
  std::vector<std::pair<double, std::string>> started;
  for (const std::string& line : sheet) {
    if (line.find("NextScene") == std::string::npos) continue;
    started.emplace_back(std::stod(line.substr(12, 7)), line.substr(SceneColumn));
  }
  ASSERT_EQ(started.size(), size_t{SceneCount});
  for (int n = 2; n <= SceneCount; ++n) {
    const auto& [seconds, scene] = started[n - 2];
    EXPECT_EQ(scene, std::to_string(n) + " " + std::string(SceneName(n)));
    // Five digits, two spaces and a time such as 0:05.76 make the 14 characters compared below,
    // and the buffer has room for the terminating null.
    char start[16];
    std::snprintf(start, sizeof start, "%5d  %s", n, ClockText(seconds).c_str());
    EXPECT_EQ(list[n].substr(0, 14), start);
  }
  EXPECT_EQ(started.back().second, "end of show");
  EXPECT_EQ(list.back(), "  end  " + ClockText(started.back().first));
  EXPECT_NE(sheet.back().find("NextScene              0  end of show"), std::string::npos);
}

// A wrong number of arguments gives status 2; a file that does not exist or is not a module gives
// 1. Standard output stays empty in each case.
TEST(SyncsCommand, FailsWithOneLineOnBadInput) {
  const std::filesystem::path notModule = WriteTemporary("song_test_not_a_module", {'n', 'o', 't'});
  struct Case {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"show-data", "syncs"}, 2},
      {{"show-data", "syncs", "a", "b"}, 2},
      {{"show-data", "syncs", "/nonexistent/data.dt2"}, 1},
      {{"show-data", "syncs", notModule.string()}, 1},
  };
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(RunSyncs(c.arguments, printed), c.status) << c.arguments.size();
    EXPECT_EQ(printed, "");
  }
  std::filesystem::remove(notModule);
}

}  // namespace
