// The pixels of a one-pixel line, both ends included (Bresenham), for every host canvas.
// Host-internal.
#pragma once

#include "ge_types.h"

#include <cstdlib>

namespace host {

template <typename Plot> void ForEachLinePixel(Int32 x1, Int32 y1, Int32 x2, Int32 y2, Plot plot) {
    const Int64 dx = std::llabs(Int64(x2) - x1), dy = -std::llabs(Int64(y2) - y1);
    const Int32 sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    Int64 err = dx + dy;
    for (;;) {
        plot(x1, y1);
        if (x1 == x2 && y1 == y2)
            break;
        const Int64 e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

} // namespace host
