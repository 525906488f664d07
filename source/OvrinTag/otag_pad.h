// The stereo preview's direction from the XY pad: the pad position read as a dome-master texel
// (dome projection) or an equirectangular position (every other projection).
#pragma once

#include "ge_vector.h"

struct PreviewDirection {
    Float latitude = 0;  // −π/2..π/2
    Float longitude = 0; // (−π, π]
};

// pad: x, y in 0..1. domeUp: the fulldome axis (the pad's centre looks straight up).
PreviewDirection PadPreviewDirection(Vector64 pad, Bool dome, Float domeFov, Bool domeUp);

// The pad's reset request (−1, −1): it goes back to its centre, or for a fulldome camera to the
// middle of its lower edge.
inline Bool IsPadReset(const Vector64& pad) {
    return pad.x == -1.0 && pad.y == -1.0;
}
Vector64 ResetPad(Vector64 pad, Bool domeUp);
