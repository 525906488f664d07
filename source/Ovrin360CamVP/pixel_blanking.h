// Which pixels of a pass the render effect blanks to opaque black: those outside the eye's area
// in an editor-view render, and those outside the dome circle when the dome is masked. Pure
// arithmetic on the pass's eye area.
#pragma once

#include "image_areas.h"

#include <vector>

// The blanking rule for pixel (x, y): with u = (x − eye.start.x)/(eye.width − 1) and
// v = (y − eye.start.y)/(eye.height − 1), blanked when outsideArea is set and u or v lies
// outside [0, 1], or when outsideDome is set and (u, v) lies outside the dome circle.
Bool PixelBlanked(const Area& eye, Bool outsideArea, Bool outsideDome, Int32 x, Int32 y);

// Columns first..last of a row are left alone, all its other columns are blanked.
struct KeptColumns {
    Int32 first = 1;
    Int32 last = 0; // below first: the whole row is blanked
};

// PixelBlanked for whole rows: rows firstRow … firstRow + columns.size() − 1 (the eye's rows)
// as one run of kept columns each, so the per-pixel hook does not divide. Rows outside the
// table take PixelBlanked itself.
struct KeptPixels {
    Bool outsideArea = false; // the settings the table was derived with
    Bool outsideDome = false;
    Int32 firstRow = 0;
    std::vector<KeptColumns> columns;

    Bool BlanksAny() const { return outsideArea || outsideDome; }

    // Whether pixel (x, y) is blanked: PixelBlanked with the table's settings.
    Bool Blanked(const Area& eye, Int32 x, Int32 y) const {
        const Int64 row = Int64(y) - firstRow;
        if (row < 0 || row >= Int64(columns.size())) [[unlikely]]
            return PixelBlanked(eye, outsideArea, outsideDome, x, y);
        const KeptColumns& kept = columns[size_t(row)];
        return x < kept.first || x > kept.last;
    }
};

// Derives the table for the eye's rows (reusing its storage). Nothing to blank, an area under
// 2 × 2 pixels, over 2^20 rows or off the 32-bit pixel grid gives no rows.
void DeriveKeptPixels(const Area& eye, Bool outsideArea, Bool outsideDome, KeptPixels& kept);
