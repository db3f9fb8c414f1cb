// How the picture scaler enlarges the scan-out onto a canvas: sharp (whole
// factors, then a linear filter down) or nearest neighbour. picture_scaler.h
// tells both in full.
#pragma once

namespace host {

enum class Scaling { Sharp, Nearest };

}  // namespace host
