// The sync rule: which rows of the music's sync channel raise a sync command,
// and with which parameter. Pure: it sees one cell of the sync channel at a
// time, in the order the player plays the rows, and the channel's state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit {

constexpr int SyncChannelIndex = 13;  // the 14th channel
constexpr int SyncChannelsNeeded = SyncChannelIndex + 1;
constexpr uint8_t FirstSyncInstrument = 65;
constexpr uint8_t LastSyncInstrument = 71;
constexpr int32_t FirstSyncCommand = 0x40;

constexpr uint8_t KeyOffNote = 97;
constexpr uint8_t ToneportamentoEffect = 0x03;
constexpr uint8_t SetVolumeEffect = 0x0C;
constexpr uint8_t MaxVolume = 64;

// A cell in the values of the Extended Module format.
struct SyncRowCell {
  uint8_t note = 0;        // 0 none, 1-96, 97 key off
  uint8_t instrument = 0;  // 0 none, 1-128
  uint8_t volume = 0;      // volume column byte
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

struct SyncCommandEvent {
  int32_t command = 0;
  int32_t parameter = 0;
  friend bool operator==(const SyncCommandEvent&, const SyncCommandEvent&) = default;
};

// The default volume of the sample an instrument plays for a note; 0 for an
// instrument the module does not have or one without samples.
class SampleVolumes {
 public:
  void Set(int instrument, int note, uint8_t volume);
  uint8_t Of(int instrument, int note) const;

 private:
  std::vector<std::array<uint8_t, 96>> byInstrument_;  // index instrument - 1, note - 1
};

// What the sync channel remembers from row to row.
struct SyncChannelState {
  uint8_t lastInstrument = 0;
  uint8_t lastNote = 0;  // the last note 1-96 given, 0 before any
  uint8_t volume = 0;    // the channel volume 0-64
};

// Plays one row of the sync channel: updates the channel state and returns
// the row's sync command, if it raises one.
std::optional<SyncCommandEvent> PlaySyncRow(const SyncRowCell& cell, const SampleVolumes& volumes,
                                            SyncChannelState& channel);

}  // namespace kit
