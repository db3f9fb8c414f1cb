#include "content/song_arrangement.h"

namespace content {
namespace {

using C = SyncCommand;

// Fades and flashes are cut to the music: the show fades in over the intro,
// flashes on the drops, goes dark before the still pictures and comes back
// up on them. A flash one row before a drop's downbeat whitens the screen,
// and the scene that the downbeat starts comes out of that white.
const std::vector<SongCue> Cues = {
    // Intro: the flight, faded in from black.
    {0, 0, C::SetFade, 0},
    {0, 1, C::SetFlashStart, 32},  // flashes start 128 above the fade level
    {0, 2, C::FadeToNormal, 3},
    {3, 15, C::Flash, 4},
    {4, 0, C::NextScene, 0},  // 1: the flight ends just before the object reaches us
    // Build: the wobbling pictures.
    {6, 0, C::Flash, 8},
    {8, 0, C::NextScene, 0},  // 2
    {11, 15, C::Flash, 4},
    {12, 0, C::NextScene, 0},  // 3: the first theme
    {15, 0, C::NextScene, 0},  // 4
    {16, 0, C::Flash, 8},
    {18, 0, C::NextScene, 0},  // 5
    {20, 0, C::Flash, 8},
    {21, 0, C::NextScene, 0},  // 6
    // Break: dark, then the first still picture.
    {24, 8, C::FadeDown, 16},
    {25, 0, C::NextScene, 0},  // 7
    {25, 1, C::FadeToNormal, 8},
    // The drop: the floor.
    {27, 15, C::Flash, 2},
    {28, 0, C::NextScene, 0},  // 8
    {32, 0, C::Flash, 6},
    {35, 15, C::Flash, 4},
    {36, 0, C::NextScene, 0},  // 9: the textured band
    {38, 0, C::Flash, 8},
    // The music breathes over the second still picture.
    {39, 8, C::FadeDown, 16},
    {40, 0, C::NextScene, 0},  // 10
    {40, 1, C::FadeToNormal, 8},
    {42, 10, C::FadeDown, 16},
    {43, 0, C::NextScene, 0},  // 11: the landscape, three seconds before its time 0
    {43, 1, C::FadeToNormal, 4},
    {48, 0, C::Flash, 6},
    {51, 15, C::Flash, 2},
    {52, 0, C::NextScene, 0},  // 12: the second 3D scene and the climax
    {56, 0, C::Flash, 8},
    {60, 0, C::Flash, 8},
    {63, 8, C::FadeDown, 16},
    {64, 0, C::NextScene, 0},  // 13: the large picture
    {64, 1, C::FadeToNormal, 8},
    {66, 15, C::Flash, 2},
    {67, 0, C::NextScene, 0},  // 14: interference bump mapping
    {70, 15, C::Flash, 4},
    {71, 0, C::NextScene, 0},  // 15: the show steps over 16 by itself; the glass band
    {72, 0, C::Flash, 8},
    {74, 15, C::Flash, 4},
    {75, 0, C::NextScene, 0},  // 16: two-light bump mapping
    {76, 0, C::Flash, 8},
    {78, 8, C::FadeDown, 16},
    {79, 0, C::NextScene, 0},  // 17: the end card
    {79, 1, C::FadeToNormal, 8},
    // Outro: the end card fades to black as the last chord dies away.
    {85, 0, C::FadeDown, 3},
    {87, 15, C::NextScene, 0},  // 18: the show ends with the song's last row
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
