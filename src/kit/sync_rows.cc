/*
 * Turns the cells of one channel into sync commands: an instrument number or a bare note picks the
 * command, then the row's volume settles its parameter. The caller passes the same
 * SyncChannelState with each row in playing order, since a row may fall back on the instrument,
 * note or volume that earlier rows left. SampleVolumes has to be filled beforehand, because an
 * entry not set reads as volume 0.
 */
#include "kit/sync_rows.h"

#include <algorithm>

namespace kit {
namespace {

constexpr uint8_t MiddleC = 49;

bool IsSyncInstrument(uint8_t instrument) {
  return instrument >= FirstSyncInstrument && instrument <= LastSyncInstrument;
}

bool IsPlayedNote(uint8_t note) { return note >= 1 && note < KeyOffNote; }

// Volume column bytes F0h-FFh are a tone portamento too, not only effect 3.
bool HasToneportamento(const SyncRowCell& cell) { return cell.effect == ToneportamentoEffect || cell.volume >= 0xF0; }

// The note whose sample an instrument number selects: the row's own note,
// else the channel's last one, else middle C.
uint8_t NoteForSample(const SyncRowCell& cell, const SyncChannelState& channel) {
  if (IsPlayedNote(cell.note)) return cell.note;
  return channel.lastNote != 0 ? channel.lastNote : MiddleC;
}

}  // namespace

void SampleVolumes::Set(int instrument, int note, uint8_t volume) {
  if (instrument < 1 || note < 1 || note > 96) return;
  // Growing zero-fills skipped instruments: setting instrument 3 first leaves 1 and 2 at volume 0.
  if (byInstrument_.size() < static_cast<size_t>(instrument)) byInstrument_.resize(instrument, {});
  byInstrument_[instrument - 1][note - 1] = volume;
}

uint8_t SampleVolumes::Of(int instrument, int note) const {
  if (instrument < 1 || static_cast<size_t>(instrument) > byInstrument_.size() || note < 1 || note > 96) return 0;
  return byInstrument_[instrument - 1][note - 1];
}

std::optional<SyncCommandEvent> PlaySyncRow(const SyncRowCell& cell, const SampleVolumes& volumes,
                                            SyncChannelState& channel) {
  std::optional<uint8_t> commandInstrument;
  if (cell.instrument != 0) {
    // A key off or portamento suppresses only the command; volume and last instrument still change
    // below, so a later bare note can raise it.
    if (IsSyncInstrument(cell.instrument) && cell.note != KeyOffNote && !HasToneportamento(cell))
      commandInstrument = cell.instrument;
    channel.volume = std::min(volumes.Of(cell.instrument, NoteForSample(cell, channel)), MaxVolume);
    channel.lastInstrument = cell.instrument;
  } else if (IsPlayedNote(cell.note) && IsSyncInstrument(channel.lastInstrument)) {
    commandInstrument = channel.lastInstrument;
  }
  if (IsPlayedNote(cell.note)) channel.lastNote = cell.note;

  if (cell.volume >= 0x10 && cell.volume <= 0x50) channel.volume = static_cast<uint8_t>(cell.volume - 0x10);
  // Runs after the volume column, so the effect wins when a cell has both.
  if (cell.effect == SetVolumeEffect) channel.volume = std::min(cell.parameter, MaxVolume);

  if (!commandInstrument) return std::nullopt;
  // Instrument 67 gives 40h + 2 = 42h.
  return SyncCommandEvent{FirstSyncCommand + (*commandInstrument - FirstSyncInstrument), channel.volume};
}

}  // namespace kit
