// The show's side of the music: the kit set up, data.dt2 loaded, the sync
// timer installed on vector 8, playback started, and all of it undone.
#pragma once

int SoundSetup();
int SoundStart();
int SoundShutdown();
int SoundClose();

// The last error number a kit operation returned (0 when none).
int SoundLastError();
// Whether the sync timer is on vector 8 now.
bool SyncTimerInstalled();
void ResetSound();
