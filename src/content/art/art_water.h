// The title sequence in palette P1: sea glass under moving water, the title,
// four panels about the show's parts, and the emblem and end card.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// The show's title, on C3 and on the sprites.
constexpr const char* ShowTitle = "TIDEGLASS";

// P1, B3 (the wobbled caustics), C3 (title), C4 to C7 (lower-half panels),
// D (sprite strip: frame 0 the end card, frame 1 the emblem).
void MakeWaterArt(DataBlockSet& blocks);

}  // namespace content
