// The kit's setup screen on the terminal the show was started from: output
// device, mixing rate and output mode. Arrow keys choose,
// Enter accepts, Esc keeps the saved choice; the terminal is restored on
// every way out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/kit_settings.h"

namespace kit {

constexpr int SetupMixingRates[] = {11025, 22050, 44100, 48000};

// Shows the screen with `highlighted` as the initial choice. Returns the
// accepted choice, or nullopt when the user pressed Esc, the terminal could not
// be used, or a signal came for which `stopRequested` (when given) is true.
std::optional<KitChoice> RunSetupScreen(const std::vector<std::string>& sdlDevices, const KitChoice& highlighted,
                                        bool (*stopRequested)() = nullptr);

}  // namespace kit
