// The compositor's blend of one line: straight (not premultiplied) source colour over the
// buffer, the buffer's alpha only growing. Single precision throughout.
#pragma once

#include "ge_types.h"

// One pixel: rgb = s·a + d·(1 − a) per channel, alpha = max(a, d.alpha). src is (R, G, B) of
// the source, dst the buffer's (R, G, B, A).
inline void BlendPixel(const Float32* src, Float32 a, Float32* dst) {
    const Float32 keep = 1.0f - a;
    dst[0] = src[0] * a + dst[0] * keep;
    dst[1] = src[1] * a + dst[1] * keep;
    dst[2] = src[2] * a + dst[2] * keep;
    dst[3] = a > dst[3] ? a : dst[3];
}

// count pixels of a float ARGB source line over a float RGBA buffer line, each with the source
// pixel's own alpha. Vectorised; every result equals BlendPixel's.
void BlendLineOwnAlpha(const Float32* argb, Float32* rgba, Int32 count);
