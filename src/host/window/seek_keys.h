// What the window's seek keys do to the show's time: the arrows move it
// 10 s on or back (not before the start), Home takes it to the start, Page
// Down and Page Up to the start of the next and the previous scene. A seek
// ahead fast-forwards the run there; a seek back lets the run go (it ends at
// once, in virtual time) and keeps the target for the next run, which
// fast-forwards from the show's start.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "host/seek_target.h"
#include "host/window/seeking_clock.h"

namespace host {

enum class SeekKey { Right, Left, Home, PageDown, PageUp };

class SeekKeys {
 public:
  // `endRun` makes the show end the run at once (the host presses Esc).
  SeekKeys(SeekingClock& clock, std::function<void()> endRun) : clock_(clock), endRun_(std::move(endRun)) {}

  // A seek from where the show is now, under the scene it is in; false when
  // the key has nowhere to go (Page Down in the last scene).
  bool Press(SeekKey key);

  bool SeekAsked() const { return seek_.has_value(); }
  // The seek back asked for in the run that just ended, if any.
  std::optional<SeekTarget> TakeSeek() { return std::exchange(seek_, std::nullopt); }

 private:
  // Later in this run: it can go on there, with no new run from the start.
  bool IsAhead(const SeekTarget& target) const;

  SeekingClock& clock_;
  std::function<void()> endRun_;
  std::optional<SeekTarget> seek_;
};

}  // namespace host
