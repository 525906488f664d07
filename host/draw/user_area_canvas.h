// The canvas behind a user area: an opaque RGB picture drawn with Cairo, with a pen, a
// clipping rectangle, filled rectangles, crisp one-pixel lines and scaled bitmaps. Host-internal.
#pragma once

#include "ge_types.h"
#include "ge_vector.h"

#include <memory>

class BaseBitmap;

namespace host {

struct ImagePixels;

// The RGB colour (0..1) of an interface colour id (COLOR_*); mid grey for an unknown id.
Vector InterfaceColor(Int32 id);

class UserAreaCanvas {
public:
    // A w × h canvas filled with the background colour; a side below 1 counts as 1.
    UserAreaCanvas(Int32 w, Int32 h);
    ~UserAreaCanvas();
    UserAreaCanvas(const UserAreaCanvas&) = delete;
    UserAreaCanvas& operator=(const UserAreaCanvas&) = delete;

    Int32 Width() const { return w_; }
    Int32 Height() const { return h_; }

    void SetPen(const Vector& rgb);
    // Inclusive corners; drawing keeps to the clip.
    void Clip(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    void ClearClip();
    void FillRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    // Covers exactly the pixels from (x1, y1) to (x2, y2), both ends included.
    void Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    // The part (sx, sy, sw, sh) of bmp scaled into (dx, dy, dw, dh); filtered when smooth.
    void Bitmap(const BaseBitmap& bmp, Int32 dx, Int32 dy, Int32 dw, Int32 dh, Int32 sx, Int32 sy,
                Int32 sw, Int32 sh, Bool smooth);

    // The picture as float RGBA (opaque).
    void ToPixels(ImagePixels& out) const;
    // One pixel as 8-bit RGB.
    void GetPixel(Int32 x, Int32 y, Int32& r, Int32& g, Int32& b) const;

private:
    struct Cairo;
    Int32 w_, h_;
    std::unique_ptr<Cairo> cairo_;
};

} // namespace host
