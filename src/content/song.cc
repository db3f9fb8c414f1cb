/*
 * Lists the sync cues of an Extended Module by playing it through libxmp without using the sound.
 * RunSyncsCommand reads the file into memory and hands the bytes to ListCues, which steps the
 * player tick by tick and collects the rows that trigger a sync instrument. The cues come back in
 * playing order, so the command can number the scenes while it prints them. A failure goes to
 * stderr and makes the command return 1.
 */
#include "content/song.h"

#include <xmp.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "content/song_arrangement.h"
#include "content/song_score.h"

namespace content {
namespace {

struct ListedCue {
  int order = 0, row = 0;
  double seconds = 0;
  int command = 0, parameter = 0;
};

// Plays the module tick by tick through one pass and notes every row on
// which the sync channel raises a command.
bool ListCues(const std::vector<uint8_t>& bytes, std::vector<ListedCue>& cues, std::string& error) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(context);
    error = "not an Extended Module that the player can load";
    return false;
  }
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  // This check has to come before playback, because the loop below indexes the channel table with
  // SyncChannel.
  if (info.mod->chn <= SyncChannel) {
    xmp_release_module(context);
    xmp_free_context(context);
    error = "fewer than 14 channels";
    return false;
  }
  xmp_start_player(context, 44100, XMP_FORMAT_MONO);
  double seconds = 0;
  int lastInstrument = 0, volume = 0;
  for (;;) {
    xmp_play_frame(context);
    xmp_frame_info frame;
    xmp_get_frame_info(context, &frame);
    // The loop count leaves zero when the song starts over, which ends even a song that repeats
    // forever. Testing it before the row is looked at keeps the first row from being listed twice.
    if (frame.loop_count > 0) break;
    if (frame.frame == 0) {
      const xmp_event& event = frame.channel_info[SyncChannel].event;
      const bool keyOff = event.note == XMP_KEY_OFF || event.note == XMP_KEY_FADE;
      if (event.ins != 0) {
        lastInstrument = event.ins;
        // The volume follows XM precedence: the instrument's default first, then the volume
        // column, then effect C, each replacing the one before. libxmp stores the volume column
        // plus one, so 33 means 32 and 0 means none.
        const xmp_instrument& instrument = info.mod->xxi[event.ins - 1];
        if (instrument.nsm > 0) volume = instrument.sub[0].vol;
      }
      if (event.vol != 0) volume = event.vol - 1;
      if (event.fxt == 0x0C) volume = event.fxp > 64 ? 64 : event.fxp;
      // A note without an instrument number repeats the last instrument's command. Tone portamento
      // is left out because it bends the sounding note instead of striking a new one.
      const bool raises = lastInstrument >= FirstSyncInstrument && lastInstrument <= LastSyncInstrument &&
                          !keyOff && event.fxt != 0x03 && (event.ins != 0 || event.note != 0);
      if (raises) cues.push_back({frame.pos, frame.row, seconds, 0x40 + lastInstrument - FirstSyncInstrument, volume});
    }
    // A tick lasts 2.5 / bpm seconds, 0.02 at 125. Adding it after the row is noted gives a cue
    // the time at which its row begins.
    seconds += 2.5 / frame.bpm;
  }
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return true;
}

}  // namespace

std::vector<uint8_t> ComposeSongModule() { return WriteXm(ComposeSong()); }

int RunSyncsCommand(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show-data syncs FILE\n");
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "show-data syncs: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<ListedCue> cues;
  std::string error;
  if (!ListCues(bytes, cues, error)) {
    std::fprintf(stderr, "show-data syncs: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::printf("order  row  seconds  command        parameter  scene\n");
  int scenes = 0;
  for (const ListedCue& cue : cues) {
    std::printf("%5d  %3d  %7.3f  %-13s  %9d", cue.order, cue.row, cue.seconds, SyncCommandName(cue.command),
                cue.parameter);
    if (cue.command == static_cast<int>(SyncCommand::NextScene)) {
      const int bound = SceneStartedByNextScene(++scenes);
      if (bound > LastSceneBound)
        std::printf("  end of show");
      else
        std::printf("  %d", bound);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace content
