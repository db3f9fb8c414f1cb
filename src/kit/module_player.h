// The Extended Module player behind the kit: a module loaded into its own
// libxmp context, the cells of its sync channel, and a player that renders
// one player tick at a time and reports the sync rows it starts.
#pragma once

#include <xmp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/sync_rows.h"

namespace kit {

struct XmpContextDeleter {
  void operator()(xmp_context context) const;
};
using XmpContext = std::unique_ptr<std::remove_pointer_t<xmp_context>, XmpContextDeleter>;

class LoadedModule {
 public:
  // Loads a module from memory; returns 0, or 15 (invalid module) when
  // libxmp cannot load it or it has fewer channels than the sync channel needs.
  static int Load(const uint8_t* bytes, size_t size, std::unique_ptr<LoadedModule>& module);

  xmp_context Context() const { return context_.get(); }
  const SampleVolumes& Volumes() const { return volumes_; }
  // The sync channel's cell at a pattern's row; nullptr outside the stored patterns.
  const SyncRowCell* SyncCell(int pattern, int row) const;
  int ChannelCount() const;
  int PatternCount() const;
  // Loads the same module again into a context of its own, for a second
  // player that runs beside the first (on another thread).
  int LoadTwin(std::unique_ptr<LoadedModule>& twin) const;

 private:
  std::vector<uint8_t> bytes_;
  XmpContext context_;
  std::vector<std::vector<SyncRowCell>> syncCells_;  // by pattern, then row
  SampleVolumes volumes_;
};

// Reads a module file whole and loads it, as the kit loads data.dt2. Returns
// 0, or the kit's error number (unable to open, unable to read, invalid
// module), with `detail` saying more where the number alone does not (a
// FIFO or a device, a file past MaxModuleFileBytes).
int LoadModuleFile(const char* fileName, std::unique_ptr<LoadedModule>& module, std::string& detail);

// What one rendered player tick was.
struct PlayedTick {
  const uint8_t* audio = nullptr;
  size_t frames = 0;  // audio frames of this tick
  int order = 0;
  int row = 0;
  int bpm = 125;
  int loopCount = 0;  // rises when playback reaches the song's restart point
  bool rowStart = false;
  std::optional<SyncCommandEvent> sync;
};

struct PlayerFormat {
  int rate = 44100;
  int channels = 1;  // 1 mono, 2 stereo
  bool eightBit = false;
  size_t BytesPerFrame() const { return static_cast<size_t>(channels) * (eightBit ? 1 : 2); }
};

// Plays a loaded module from its start (xmp_start_player to xmp_end_player),
// with spline interpolation. At the song's end it goes on at the restart position.
class ModulePlayer {
 public:
  // Returns nullptr when libxmp refuses the format.
  static std::unique_ptr<ModulePlayer> Start(LoadedModule& module, const PlayerFormat& format);
  ~ModulePlayer();
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Renders the next tick; false when the player has stopped.
  bool PlayTick(PlayedTick& tick);
  // Quiet: later ticks are rendered at the least cost, silent, the song's
  // and every voice's position moving on as at full quality; the first tick
  // after leaving it ramps up from silence.
  void SetQuiet(bool quiet);

 private:
  ModulePlayer(LoadedModule& module, const PlayerFormat& format) : module_(module), format_(format) {}

  LoadedModule& module_;
  PlayerFormat format_;
  SyncChannelState syncChannel_;
};

}  // namespace kit
