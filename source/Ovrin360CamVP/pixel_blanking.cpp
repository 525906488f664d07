#include "pixel_blanking.h"

#include "ovrin/ovrin_geometry.h"

#include <cmath>
#include <new>

Bool PixelBlanked(const Area& eye, Bool outsideArea, Bool outsideDome, Int32 x, Int32 y) {
    Float u, v;
    divideBoth(x - eye.start.x, y - eye.start.y, eye.width - 1, eye.height - 1, u, v);
    if (outsideArea && (u < 0 || u > 1 || v < 0 || v > 1))
        return true;
    return outsideDome && domeMasked(Vector64(u, v, 0));
}

// Within a row the kept pixels form one run: u grows with x, and each test keeps the u of an
// interval (the area's [0, 1]; the dome's |2u − 1| up to a bound, every rounding step being
// monotone). So a run is found from one kept column by bisection toward columns known to be
// blanked: the ones a whole pixel or more beyond the area's edges (u < 0 or u > 1, and then
// |2u − 1| > 1 as well).
void DeriveKeptPixels(const Area& eye, Bool outsideArea, Bool outsideDome, KeptPixels& kept) {
    kept.outsideArea = outsideArea;
    kept.outsideDome = outsideDome;
    kept.columns.clear();
    const Float left = std::floor(eye.start.x) - 1;
    const Float right = std::ceil(eye.start.x + (eye.width - 1)) + 1;
    const Float top = std::floor(eye.start.y);
    constexpr Float limit = 2147483647.0;
    constexpr Int32 maxRows = 1 << 20; // beyond, the table would outweigh what it saves
    if ((!outsideArea && !outsideDome) || eye.width < 2 || eye.height < 2 || eye.height > maxRows ||
        !(left >= -limit && right <= limit) || !(top >= -limit && top + eye.height <= limit))
        return;
    try {
        kept.columns.resize(size_t(eye.height));
    } catch (const std::bad_alloc&) {
        kept.columns.clear(); // no table: every pixel takes the rule
        return;
    }
    kept.firstRow = Int32(top);
    const Int32 x0 = Int32(left), x1 = Int32(right);
    const Int32 middle = Int32(std::floor(eye.start.x + (eye.width - 1) * 0.5));
    for (Int32 i = 0; i < eye.height; ++i) {
        const Int32 y = kept.firstRow + i;
        auto isKept = [&](Int32 x) { return !PixelBlanked(eye, outsideArea, outsideDome, x, y); };
        // The middle column or its right neighbour: one of them is kept when any column is (the
        // dome keeps the u nearest ½ first, and the area keeps one of the two).
        const Int32 seed = isKept(middle) ? middle : middle + 1;
        if (!isKept(seed))
            continue;             // the row stays blanked
        Int32 lo = x0, hi = seed; // blanked at lo, kept at hi
        while (hi - lo > 1) {
            const Int32 m = lo + (hi - lo) / 2;
            (isKept(m) ? hi : lo) = m;
        }
        kept.columns[size_t(i)].first = hi;
        lo = seed, hi = x1; // kept at lo, blanked at hi
        while (hi - lo > 1) {
            const Int32 m = lo + (hi - lo) / 2;
            (isKept(m) ? lo : hi) = m;
        }
        kept.columns[size_t(i)].last = lo;
    }
}
