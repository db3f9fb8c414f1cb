#include "show/entry.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "display/video_mode.h"
#include "effects/bump_floor.h"
#include "effects/ray_tables.h"
#include "engine3d/sine_tables.h"
#include "kit/kit.h"
#include "platform/pc.h"
#include "show/data_file.h"
#include "show/keyboard.h"
#include "show/scene_sequence.h"
#include "show/scene_status.h"
#include "show/sound.h"
#include "show/sync_timer.h"

namespace {

const char* const DataFileName = "data.dt1";

// The state a new run starts from (a single run sees exactly its static start values).
void ResetShowState() {
  ResetSyncTimer();
  ResetKeyboardHandler();
  ResetSound();
  ResetFloorState();
  ShowDataFile.Reset();
  CurrentScene.bound = 0;
  CurrentScene.hasTime = false;
  CurrentScene.lastTime = 0;
  VgaOnly = false;
  TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = nullptr;
  ShadeTable = nullptr;
}

bool IsVgaOption(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], "-vga") == 0; }

// Black at once and at every tick after: a black palette for the fader's
// bank, and the same straight to the DAC.
void BlackOutPalette() {
  const uint8_t black[PaletteSize] = {};
  SelectPalette(black);
  platform::OutPort8(platform::DacWriteIndexPort, 0);
  platform::OutPortBytes(platform::DacDataPort, black, PaletteSize);
}

// What a fatal error of the sound kit must undo before the process ends:
// the keyboard handler and the text mode.
void RestoreBeforeFatalExit() {
  if (KeyboardHandlerInstalled()) RestoreKeyboardHandler();
  SetVideoMode(TextMode);
}

void ShutDown(ShowContext& show) {
  show.blocks.ReleaseAll();
  CloseDataFile();
  ReleaseBackBuffer();
  SoundShutdown();
  if (KeyboardHandlerInstalled()) RestoreKeyboardHandler();
  SetVideoMode(TextMode);
  CurrentScene.bound = 0;
}

void ReportStartUpFailure(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The kit's message, and what it found beyond it when it has more to say.
std::string MusicFailureLine() {
  std::string line = std::string("data.dt2: ") + KitErrorMessage(SoundLastError());
  const std::string detail = KitLoadFailureDetail();
  if (!detail.empty()) line += " (" + detail + ")";
  return line;
}

// The back buffer and the blocks of data.dt1: the line that says what
// failed, empty when the scenes have all they need.
std::string PrepareScenes(ShowContext& show) {
  if (!CreateBackBuffer()) return "not enough memory for the back buffer";
  if (!OpenDataFile(DataFileName)) {
    return std::string(DataFileName) + ": cannot open: " + ShowDataFile.OpenFailure();
  }
  return show.blocks.LoadAll(ShowDataFile, show.flightScene, show.scene);
}

}  // namespace

int ShowMain(int argc, char** argv) {
  ResetShowState();
  auto show = std::make_unique<ShowContext>();
  VgaOnly = IsVgaOption(argc, argv);
  KitSetFatalCleanup(RestoreBeforeFatalExit);

  if (!SoundSetup()) {
    SoundClose();
    SetVideoMode(TextMode);
    show.reset();
    ReportStartUpFailure(MusicFailureLine());
    return StartUpFailureStatus;
  }
  SetVideoMode(GraphicsMode13h);
  BlackOutPalette();
  BuildSineTables();

  const std::string failure = PrepareScenes(*show);
  if (!failure.empty()) {
    ShutDown(*show);
    show.reset();
    ReportStartUpFailure(failure);
    return StartUpFailureStatus;
  }

  SoundStart();
  InstallKeyboardHandler();
  BuildRayTables(show->blocks.Get(block::W0));
  SetVideoMode(GraphicsMode13h);
  RunScenes(*show);

  ShutDown(*show);
  show.reset();
  return 0;
}
