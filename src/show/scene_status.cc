/*
 * Defines the one status record, which starts at bound 0 with no time.
 */
#include "show/scene_status.h"

SceneStatus CurrentScene;
