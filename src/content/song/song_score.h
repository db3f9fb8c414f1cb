// The show's song as an Extended Module in memory: the instruments and every
// note of the arrangement, with the sync cues on the last channel.
#pragma once

#include "content/song/xm_module.h"

namespace content {

XmModule ComposeSong();

}  // namespace content
