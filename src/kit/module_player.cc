/*
 * Turns a module in memory or on disk into a libxmp context, with the sync channel's cells and the
 * sample volumes copied out of it, and plays it tick by tick. Loading does the conversion once, so
 * a tick that opens a row needs only a lookup by pattern and row before the sync rule runs. A
 * player drives the context of the module it was started on, so that module must outlive it.
 */
#include "kit/module_player.h"

#include <algorithm>

#include "common/whole_file.h"
#include "kit/kit.h"

namespace kit {
namespace {

constexpr int XmpNoteOffset = 12;         // libxmp's event note = XM note + 12
constexpr int XmpVolumeColumnOffset = 1;  // libxmp's event volume = set volume + 1
constexpr uint8_t XmpToneportamento = 0x03;
constexpr uint8_t VolumeColumnSetVolume = 0x10;
constexpr uint8_t VolumeColumnToneportamento = 0xF0;

// A libxmp event back in the values of the Extended Module format, as far as
// the sync rule reads them.
SyncRowCell ToSyncRowCell(const xmp_event& event) {
  SyncRowCell cell;
  // Event note 61 becomes 49; a value that fits neither branch leaves the cell's note at its
  // default.
  if (event.note == XMP_KEY_OFF || event.note == XMP_KEY_CUT || event.note == XMP_KEY_FADE)
    cell.note = KeyOffNote;
  else if (event.note > XmpNoteOffset && event.note < XmpNoteOffset + KeyOffNote)
    cell.note = static_cast<uint8_t>(event.note - XmpNoteOffset);
  cell.instrument = event.ins;
  // The cell has one volume column for both, so a set volume wins over a tone portamento. Event
  // volume 65 gives 0x10 + 65 - 1 = 0x50, while 0 means that none was set. A portamento parameter
  // of 0x30 gives 0xF3.
  if (event.vol != 0)
    cell.volume = static_cast<uint8_t>(VolumeColumnSetVolume + event.vol - XmpVolumeColumnOffset);
  else if (event.f2t == XmpToneportamento)
    cell.volume = static_cast<uint8_t>(VolumeColumnToneportamento | std::min(event.f2p >> 4, 15));
  cell.effect = event.fxt;
  cell.parameter = event.fxp;
  return cell;
}

// Volumes are stored under instrument numbers from 1, as events count them, though libxmp's array
// starts at 0. Note 1 reads map entry 12.
SampleVolumes ReadSampleVolumes(const xmp_module& mod) {
  SampleVolumes volumes;
  for (int i = 0; i < mod.ins; ++i) {
    const xmp_instrument& instrument = mod.xxi[i];
    for (int note = 1; note <= 96; ++note) {
      const int sub = instrument.map[note - 1 + XmpNoteOffset].ins;
      // A note mapped past the instrument's samples gets no entry, which also covers instruments
      // without samples.
      if (sub < instrument.nsm) volumes.Set(i + 1, note, static_cast<uint8_t>(instrument.sub[sub].vol));
    }
  }
  return volumes;
}

}  // namespace

void XmpContextDeleter::operator()(xmp_context context) const {
  // A context whose load failed holds no module to release and is only freed.
  if (xmp_get_player(context, XMP_PLAYER_STATE) != XMP_STATE_UNLOADED) xmp_release_module(context);
  xmp_free_context(context);
}

// `module` is replaced only on success; on failure the caller's pointer stays as it was.
int LoadedModule::Load(const uint8_t* bytes, size_t size, std::unique_ptr<LoadedModule>& module) {
  constexpr int InvalidModule = KitErrorInvalidModule;
  auto loaded = std::unique_ptr<LoadedModule>(new LoadedModule);
  loaded->context_.reset(xmp_create_context());
  if (!loaded->context_ || size == 0 ||
      xmp_load_module_from_memory(loaded->Context(), const_cast<uint8_t*>(bytes), static_cast<long>(size)) != 0)
    return InvalidModule;
  xmp_module_info info;
  xmp_get_module_info(loaded->Context(), &info);
  const xmp_module& mod = *info.mod;
  // Checked before the loop below looks up the sync channel in each pattern's track list, which
  // has one entry per channel.
  if (mod.chn < SyncChannelsNeeded) return InvalidModule;

  loaded->bytes_.assign(bytes, bytes + size);
  loaded->volumes_ = ReadSampleVolumes(mod);
  loaded->syncCells_.resize(mod.pat);
  for (int p = 0; p < mod.pat; ++p) {
    const xmp_pattern& pattern = *mod.xxp[p];
    const xmp_track& track = *mod.xxt[pattern.index[SyncChannelIndex]];
    // Stops at the shorter of pattern and track; SyncCell answers nullptr for rows beyond that.
    for (int row = 0; row < pattern.rows && row < track.rows; ++row)
      loaded->syncCells_[p].push_back(ToSyncRowCell(track.event[row]));
  }
  module = std::move(loaded);
  return 0;
}

int LoadModuleFile(const char* fileName, std::unique_ptr<LoadedModule>& module, std::string& detail) {
  detail.clear();
  std::vector<uint8_t> bytes;
  const WholeFileResult read = ReadWholeFile(fileName, MaxModuleFileBytes, bytes);
  switch (read.fault) {
    case WholeFileFault::None: return LoadedModule::Load(bytes.data(), bytes.size(), module);
    case WholeFileFault::CannotOpen: return KitErrorUnableToOpenFile;
    case WholeFileFault::NotRegularFile:
    case WholeFileFault::TooLarge: detail = read.failure; return KitErrorUnableToRead;
    case WholeFileFault::CannotRead: break;
  }
  return KitErrorUnableToRead;
}

int LoadedModule::ChannelCount() const {
  xmp_module_info info;
  xmp_get_module_info(Context(), &info);
  return info.mod->chn;
}

int LoadedModule::LoadTwin(std::unique_ptr<LoadedModule>& twin) const {
  return Load(bytes_.data(), bytes_.size(), twin);
}

int LoadedModule::PatternCount() const { return static_cast<int>(syncCells_.size()); }

const SyncRowCell* LoadedModule::SyncCell(int pattern, int row) const {
  if (pattern < 0 || static_cast<size_t>(pattern) >= syncCells_.size()) return nullptr;
  const auto& rows = syncCells_[pattern];
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return nullptr;
  return &rows[row];
}

std::unique_ptr<ModulePlayer> ModulePlayer::Start(LoadedModule& module, const PlayerFormat& format) {
  int flags = 0;
  if (format.channels == 1) flags |= XMP_FORMAT_MONO;
  if (format.eightBit) flags |= XMP_FORMAT_8BIT;
  if (xmp_start_player(module.Context(), format.rate, flags) != 0) return nullptr;
  // Set after the start because libxmp accepts it only while playing. The ModulePlayer is built
  // last, so its destructor ends only a playback that began.
  xmp_set_player(module.Context(), XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
  return std::unique_ptr<ModulePlayer>(new ModulePlayer(module, format));
}

ModulePlayer::~ModulePlayer() { xmp_end_player(module_.Context()); }

void ModulePlayer::SetQuiet(bool quiet) {
  constexpr int FullVolume = 100;
  xmp_set_player(module_.Context(), XMP_PLAYER_INTERP, quiet ? XMP_INTERP_NEAREST : XMP_INTERP_SPLINE);
  xmp_set_player(module_.Context(), XMP_PLAYER_VOLUME, quiet ? 0 : FullVolume);
}

// On false, `tick` keeps its old values. The audio pointer leads into libxmp's own buffer, which
// the next tick overwrites. At 44100 Hz and 125 bpm, a 16-bit mono tick has 1764 bytes, hence 882
// frames.
bool ModulePlayer::PlayTick(PlayedTick& tick) {
  if (xmp_play_frame(module_.Context()) != 0) return false;
  xmp_frame_info info;
  xmp_get_frame_info(module_.Context(), &info);
  tick.audio = static_cast<const uint8_t*>(info.buffer);
  tick.frames = static_cast<size_t>(info.buffer_size) / format_.BytesPerFrame();
  tick.order = info.pos;
  tick.row = info.row;
  tick.bpm = info.bpm;
  tick.loopCount = info.loop_count;
  tick.rowStart = info.frame == 0;
  // Callers reuse one PlayedTick and a row spans several ticks, so a command left here would be
  // reported again.
  tick.sync.reset();
  if (tick.rowStart)
    if (const SyncRowCell* cell = module_.SyncCell(info.pattern, info.row))
      tick.sync = PlaySyncRow(*cell, module_.Volumes(), syncChannel_);
  return true;
}

}  // namespace kit
