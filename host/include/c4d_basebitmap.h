// BaseBitmap: a picture in memory, width × height pixels of red, green, blue and alpha kept as
// floats in 0..1 (rows top to bottom), colour straight (not multiplied by alpha). The bit depth
// it was made with is remembered and reported; the colour values themselves keep full
// precision. A picture without an alpha channel is opaque: its alpha values are 1.
#pragma once

#include "c4d_filename.h"
#include "ge_types.h"

#include <vector>

enum IMAGERESULT : Int32 {
    IMAGERESULT_OK = 1,
    IMAGERESULT_NOTEXISTING = -1, // no such file
    IMAGERESULT_WRONGTYPE = -2,   // not an image the host can read
    IMAGERESULT_OUTOFMEMORY = -3, // an impossible size
    IMAGERESULT_PARAM_ERROR = -4, // a bad argument
};

// Pixel formats of the row access (GetPixelCnt, SetPixelCnt).
enum COLORMODE : Int32 {
    COLORMODE_RGB = 21,     // 3 bytes a pixel, 0..255
    COLORMODE_RGBf = 1045,  // 3 Float32 a pixel
    COLORMODE_ARGBf = 1046, // 4 Float32 a pixel: alpha, red, green, blue
};

enum INITBITMAPFLAGS : Int32 {
    INITBITMAPFLAGS_0 = 0,
};

// A bitmap's internal alpha channel (8 bits a pixel) as GetInternalChannel and AddChannel hand
// it out, to be passed back to that bitmap's alpha reads and writes. Its values live in the
// bitmap's own pixels; the handle is valid while the bitmap lives and keeps its alpha.
class BitmapChannel {
public:
    bool operator==(const BitmapChannel&) const = default;

private:
    friend class BaseBitmap;
    BitmapChannel() = default;
};

enum PIXELCNT : Int32 {
    PIXELCNT_0 = 0,
};

class BaseBitmap {
public:
    BaseBitmap() = default;
    BaseBitmap(const BaseBitmap&) = default;
    BaseBitmap& operator=(const BaseBitmap&) = default;
    virtual ~BaseBitmap() = default;
    static BaseBitmap* Alloc() { return new BaseBitmap(); }
    static void Free(BaseBitmap*& bmp) {
        delete bmp;
        bmp = nullptr;
    }

    // A black, opaque picture of w × h with depth bits per pixel (24 or 32), without an alpha
    // channel (AddChannel gives it one). Sides above 2^16 answer IMAGERESULT_OUTOFMEMORY.
    IMAGERESULT Init(Int32 w, Int32 h, Int32 depth = 24, INITBITMAPFLAGS flags = INITBITMAPFLAGS_0);
    // Reads an image file (PNG, TIFF, EXR, JPEG, ...); it has an alpha channel when the file has
    // one. frame is accepted for the interface (-1: the first frame). On failure the bitmap is
    // left empty.
    IMAGERESULT Init(const Filename& name, Int32 frame = -1);
    // Back to an empty 0 × 0 picture.
    void FlushAll();

    Int32 GetBw() const { return w_; }
    Int32 GetBh() const { return h_; }
    Int32 GetBt() const { return depth_; }
    Bool IsEmpty() const { return w_ <= 0 || h_ <= 0; }
    // True when the picture has an alpha channel (AddChannel, or an image file with alpha).
    Bool HasAlpha() const { return hasAlpha_; }

    // The alpha channel, or null without one.
    BitmapChannel* GetInternalChannel() { return hasAlpha_ ? &alphaChannel_ : nullptr; }
    const BitmapChannel* GetInternalChannel() const { return hasAlpha_ ? &alphaChannel_ : nullptr; }
    // Gives the picture its alpha channel (internal must be true; straight is accepted for the
    // interface) and answers it; a new channel starts opaque (255). Null for an empty picture.
    BitmapChannel* AddChannel(Bool internal, Bool straight);
    // One alpha value of channel (0..255); a channel of another bitmap, or a pixel outside the
    // picture, reads 0 and writes nothing.
    void GetAlphaPixel(const BitmapChannel* channel, Int32 x, Int32 y, UInt16* value) const {
        if (!value)
            return;
        const bool inside = x >= 0 && y >= 0 && x < w_ && y < h_;
        *value = channel && channel == GetInternalChannel() && inside
                     ? UInt16(ToByte(rgba_[(size_t(y) * size_t(w_) + size_t(x)) * 4 + 3]))
                     : 0;
    }
    Bool SetAlphaPixel(BitmapChannel* channel, Int32 x, Int32 y, Int32 value);

    // 8-bit reads and writes of one pixel; outside the picture a read gives 0 and a write does
    // nothing.
    void GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const;
    void SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b);
    // Alpha in 0..255 (255 without an alpha channel).
    Int32 GetAlphaPixel(Int32 x, Int32 y) const;
    void SetAlphaPixel(Int32 x, Int32 y, Int32 a);

    // Drawing with a pen colour (8-bit components).
    void SetPen(Int32 r, Int32 g, Int32 b);
    void Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    void Clear(Int32 r, Int32 g, Int32 b);

    // Float access for the host: 4 floats (r, g, b, a) per pixel; null outside the picture.
    const float* GetRGBA(Int32 x, Int32 y) const;
    float* GetRGBA(Int32 x, Int32 y);

    // A value 0..1 as 0..255, rounded to nearest (NaN and below 0 give 0).
    static Int32 ToByte(float v) {
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        return Int32(double(v * 255.0f) + 0.5);
    }

    // Row access: cnt pixels of row y from column x on, one pixel every inc bytes of buffer, in
    // the given mode. False, and nothing copied, when the run leaves the picture, buffer is
    // null, inc is smaller than one pixel of the mode or the mode is unknown. Alpha is read in
    // COLORMODE_ARGBf (1 without a channel) and never written.
    Bool GetPixelCnt(Int32 x, Int32 y, Int32 cnt, UChar* buffer, Int32 inc, COLORMODE dstmode,
                     PIXELCNT flags) const;
    Bool SetPixelCnt(Int32 x, Int32 y, Int32 cnt, const UChar* buffer, Int32 inc, COLORMODE srcmode,
                     PIXELCNT flags);

    // True for the layered picture a render is delivered in.
    virtual Bool IsMultipassBitmap() const { return false; }

    // Makes dst an exact copy; false for a null dst.
    Bool CopyTo(BaseBitmap* dst) const;
    // A new exact copy (null without memory); the caller frees it.
    BaseBitmap* GetClone() const;

    // Scales the source rectangle (inclusive corners) of this picture onto the destination
    // rectangle of dest with a bicubic (Catmull-Rom) filter. Alpha is scaled when both pictures
    // have a channel; a destination without one stays opaque. False, dest untouched, when a
    // rectangle leaves its picture or is empty.
    Bool ScaleBicubic(BaseBitmap* dest, Int32 src_xmin, Int32 src_ymin, Int32 src_xmax,
                      Int32 src_ymax, Int32 dst_xmin, Int32 dst_ymin, Int32 dst_xmax,
                      Int32 dst_ymax) const;

    bool operator==(const BaseBitmap&) const = default;

private:
    Bool IsPixelRun(Int32 x, Int32 y, Int32 cnt, const void* buffer, Int32 inc,
                    COLORMODE mode) const;

    Int32 w_ = 0;
    Int32 h_ = 0;
    Int32 depth_ = 0;
    Bool hasAlpha_ = false;
    BitmapChannel alphaChannel_;
    float pen_[3] = {0, 0, 0};
    std::vector<float> rgba_;
};

// The picture a render is delivered in (the destination of a stereo merge). The host keeps only
// its colour layer.
class MultipassBitmap : public BaseBitmap {
public:
    // A black, opaque w × h picture with an alpha channel, or null for an impossible size; mode is
    // accepted for the interface (the colour is always kept as floats).
    static MultipassBitmap* Alloc(Int32 w, Int32 h, COLORMODE mode);
    static void Free(MultipassBitmap*& bmp) {
        delete bmp;
        bmp = nullptr;
    }
    Bool IsMultipassBitmap() const override { return true; }
};
