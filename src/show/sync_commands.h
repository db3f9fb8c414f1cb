// The sync commands the music carries on its 14th channel, by number: the
// show's sync timer applies them, the song's writer places them.
#pragma once

#include <cstdint>

enum SyncCommand : int32_t {
  SetFlashStart = 0x40,
  Flash = 0x41,
  SetFade = 0x42,
  FadeUp = 0x43,
  FadeDown = 0x44,
  FadeToNormal = 0x45,
  NextScene = 0x46,
};

// The show ends when SceneIndex reaches the bound of its last scene, the end
// card: the music's scene commands take it there, with the one step the entry
// point takes itself.
constexpr int32_t EndCardBound = 19;
constexpr int32_t SceneCommandsToTheEnd = EndCardBound - 1;
