#include "content/song/song_arrangement.h"

namespace content {
namespace {

using C = SyncCommand;
constexpr SyncCommand NextScene = SyncCommand::NextScene;

// Fades and flashes are cut to the music: the show fades in over the intro,
// flashes on the drops, goes dark before the still pictures and comes back
// up on them. A flash one row before a drop's downbeat whitens the screen,
// and the scene that the downbeat starts comes out of that white.
const std::vector<SongCue> Cues = {
    // Intro: the flight, faded in from black within its first bar.
    {0, 0, C::SetFade, 0},
    {0, 1, C::SetFlashStart, 32},  // flashes start 128 above the fade level
    {0, 2, C::FadeToNormal, 6},
    {2, 15, C::Flash, 4},
    {3, 0, NextScene},  // 1: the knot fills the screen as the title comes up
    // Build: the title, the emblem and the four cards, each held for about four seconds.
    {4, 0, C::Flash, 8},
    {5, 8, NextScene},  // 2
    {7, 15, C::Flash, 4},
    {8, 0, NextScene},     // 3
    {10, 4, NextScene},    // 4
    {12, 0, C::Flash, 8},  // the first theme
    {12, 8, NextScene},    // 5
    {14, 12, NextScene},   // 6
    // Break: dark, then the first still picture.
    {16, 8, C::FadeDown, 16},
    {17, 0, NextScene},  // 7
    {17, 1, C::FadeToNormal, 8},
    // The drop: the floor.
    {19, 15, C::Flash, 2},
    {20, 0, NextScene},  // 8
    {24, 0, C::Flash, 6},
    {27, 15, C::Flash, 4},
    {28, 0, NextScene},  // 9: the textured band
    {30, 0, C::Flash, 8},
    // The music breathes over the second still picture.
    {32, 8, C::FadeDown, 16},
    {33, 0, NextScene},  // 10
    {33, 1, C::FadeToNormal, 8},
    {35, 10, C::FadeDown, 16},
    {36, 0, NextScene},  // 11: the landscape, three seconds before its time 0
    {36, 1, C::FadeToNormal, 4},
    {40, 0, C::Flash, 6},
    {43, 15, C::Flash, 2},
    {44, 0, NextScene},  // 12: the second 3D scene and the climax
    {48, 0, C::Flash, 8},
    {52, 8, C::FadeDown, 16},
    {53, 0, NextScene},  // 13: the large picture, in the breakdown
    {53, 1, C::FadeToNormal, 8},
    {55, 15, C::Flash, 2},
    {56, 0, NextScene},  // 14: interference bump mapping
    {60, 0, C::Flash, 8},
    {63, 15, C::Flash, 4},
    {64, 0, NextScene},  // 15: the show steps over 16 by itself; the glass band
    {68, 0, C::Flash, 8},
    {71, 15, C::Flash, 4},
    {72, 0, NextScene},  // 16: two-light bump mapping
    {76, 0, C::Flash, 8},
    {79, 8, C::FadeDown, 16},
    {80, 0, NextScene},  // 17: the end card
    {80, 1, C::FadeToNormal, 8},
    // Outro: the end card fades to black as the last chord dies away.
    {82, 8, C::FadeDown, 4},
    {83, 15, NextScene},  // 18: the show ends with the song's last row
};

}  // namespace

const char* SyncCommandName(int command) {
  switch (command) {
    case 0x40: return "SetFlashStart";
    case 0x41: return "Flash";
    case 0x42: return "SetFade";
    case 0x43: return "FadeUp";
    case 0x44: return "FadeDown";
    case 0x45: return "FadeToNormal";
    case 0x46: return "NextScene";
    default: return "none";
  }
}

const std::vector<SongCue>& SongCues() { return Cues; }

int SceneStartedByNextScene(int n) { return n <= 14 ? n + 1 : n + 2; }

}  // namespace content
