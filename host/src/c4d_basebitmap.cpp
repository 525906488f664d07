/*
 * Keeps each picture in memory as 32-bit float RGBA, four floats per pixel in rows, whatever depth
 * it reports. Byte-valued calls for pixels, pen, clear and alpha convert through fromByte and
 * toByte, and bulk runs convert according to the pixel mode. Loading goes through the image file
 * reader, and bicubic scaling through OpenImageIO. The alpha float is stored for every pixel, and
 * hasAlpha_ only records whether it counts; AddChannel turns it on. Pixel access goes through
 * GetRGBA, which returns null outside the picture.
 */
#include "c4d_basebitmap.h"

#include "image_file.h"
#include "line_pixels.h"

#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// Values outside 0..255 are clamped first, so 300 gives 1.0 and -5 gives 0.0.
float fromByte(Int32 v) {
    return float(std::clamp(v, 0, 255)) / 255.0f;
}

Int32 toByte(float v) {
    return BaseBitmap::ToByte(v);
}

// Each side is limited to 65536 pixels; larger sizes are reported as out of memory before anything
// is allocated.
constexpr Int32 maxSide = 1 << 16;

} // namespace

IMAGERESULT BaseBitmap::Init(Int32 w, Int32 h, Int32 depth, INITBITMAPFLAGS) {
    if (w <= 0 || h <= 0 || depth <= 0)
        return IMAGERESULT_PARAM_ERROR;
    if (w > maxSide || h > maxSide)
        return IMAGERESULT_OUTOFMEMORY;
    w_ = w;
    h_ = h;
    depth_ = depth;
    hasAlpha_ = false;
    // Pixels start black and opaque (colour 0, alpha 1), though hasAlpha_ stays false until
    // AddChannel.
    rgba_.assign(size_t(w) * size_t(h) * 4, 0.0f);
    for (size_t i = 3; i < rgba_.size(); i += 4)
        rgba_[i] = 1.0f;
    return IMAGERESULT_OK;
}

IMAGERESULT BaseBitmap::Init(const Filename& name, Int32 frame) {
    (void)frame;
    // The old picture is dropped first, so a failed load leaves an empty bitmap.
    FlushAll();
    const std::string path = name.GetString().GetStdString();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return IMAGERESULT_NOTEXISTING;
    host::ImagePixels pixels;
    std::string error;
    // The reader gets the pixel-count and side limits and is asked for straight alpha. Any read
    // failure is reported as a wrong type.
    if (!host::ReadImageFile(path, pixels, error, host::maxImagePixels, maxSide,
                             host::AlphaForm::Straight))
        return IMAGERESULT_WRONGTYPE;
    w_ = pixels.width;
    h_ = pixels.height;
    // The depth follows the file: 32 with alpha, 24 without.
    depth_ = pixels.hasAlpha ? 32 : 24;
    hasAlpha_ = pixels.hasAlpha;
    rgba_ = std::move(pixels.rgba);
    return IMAGERESULT_OK;
}

void BaseBitmap::FlushAll() {
    w_ = h_ = depth_ = 0;
    hasAlpha_ = false;
    rgba_.clear();
}

const float* BaseBitmap::GetRGBA(Int32 x, Int32 y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return nullptr;
    // The index is (y·w + x)·4: at width 10, pixel (3, 2) starts at float 92.
    return &rgba_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
}

float* BaseBitmap::GetRGBA(Int32 x, Int32 y) {
    return const_cast<float*>(static_cast<const BaseBitmap*>(this)->GetRGBA(x, y));
}

void BaseBitmap::GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const {
    const float* p = GetRGBA(x, y);
    // Pixels outside the picture read as 0, and any of the three out pointers may be null.
    if (r)
        *r = p ? UInt16(toByte(p[0])) : 0;
    if (g)
        *g = p ? UInt16(toByte(p[1])) : 0;
    if (b)
        *b = p ? UInt16(toByte(p[2])) : 0;
}

void BaseBitmap::SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b) {
    if (float* p = GetRGBA(x, y)) {
        p[0] = fromByte(r);
        p[1] = fromByte(g);
        p[2] = fromByte(b);
    }
}

BitmapChannel* BaseBitmap::AddChannel(Bool internal, Bool) {
    // Only the internal channel is offered, and only on a non-empty bitmap. Alpha needs no
    // allocation.
    if (!internal || IsEmpty())
        return nullptr;
    hasAlpha_ = true; // the alpha values are already there, opaque
    return &alphaChannel_;
}

Bool BaseBitmap::SetAlphaPixel(BitmapChannel* channel, Int32 x, Int32 y, Int32 value) {
    // Writes only through the internal channel. Any other channel, or a pixel outside the picture,
    // gives false.
    float* p = channel && channel == GetInternalChannel() ? GetRGBA(x, y) : nullptr;
    if (!p)
        return false;
    p[3] = fromByte(value);
    return true;
}

Int32 BaseBitmap::GetAlphaPixel(Int32 x, Int32 y) const {
    const float* p = GetRGBA(x, y);
    return p ? toByte(p[3]) : 0;
}

void BaseBitmap::SetAlphaPixel(Int32 x, Int32 y, Int32 a) {
    if (float* p = GetRGBA(x, y))
        p[3] = fromByte(a);
}

void BaseBitmap::SetPen(Int32 r, Int32 g, Int32 b) {
    pen_[0] = fromByte(r);
    pen_[1] = fromByte(g);
    pen_[2] = fromByte(b);
}

void BaseBitmap::Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    // Pixels of the line outside the picture are skipped. Only colour is drawn and alpha is
    // untouched.
    host::ForEachLinePixel(x1, y1, x2, y2, [this](Int32 x, Int32 y) {
        if (float* p = GetRGBA(x, y))
            std::copy(pen_, pen_ + 3, p);
    });
}

void BaseBitmap::Clear(Int32 r, Int32 g, Int32 b) {
    // Alpha is left as it is.
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fromByte(r);
        rgba_[i + 1] = fromByte(g);
        rgba_[i + 2] = fromByte(b);
    }
}

namespace {

Int32 pixelBytes(COLORMODE mode) {
    switch (mode) {
    case COLORMODE_RGB:
        return 3;
    case COLORMODE_RGBf:
        return 3 * Int32(sizeof(Float32));
    case COLORMODE_ARGBf:
        return 4 * Int32(sizeof(Float32));
    }
    // Any other mode gives 0, which IsPixelRun rejects.
    return 0;
}

} // namespace

// cnt pixels from (x, y) lie in the picture and buffer holds them inc bytes apart in mode.
Bool BaseBitmap::IsPixelRun(Int32 x, Int32 y, Int32 cnt, const void* buffer, Int32 inc,
                            COLORMODE mode) const {
    const Int32 bytes = pixelBytes(mode);
    // A run may not wrap to the next row. x equal to the width passes only with cnt 0, and then no
    // pixel is touched.
    return buffer && bytes != 0 && inc >= bytes && cnt >= 0 && x >= 0 && y >= 0 && y < h_ &&
           cnt <= w_ - x;
}

Bool BaseBitmap::GetPixelCnt(Int32 x, Int32 y, Int32 cnt, UChar* buffer, Int32 inc,
                             COLORMODE dstmode, PIXELCNT) const {
    if (!IsPixelRun(x, y, cnt, buffer, inc, dstmode))
        return false;
    // With cnt 0, x may lie past the row, where GetRGBA would give null, so no pointer is taken.
    const float* src = cnt > 0 ? GetRGBA(x, y) : nullptr;
    if (dstmode == COLORMODE_RGBf) {
        for (Int32 i = 0; i < cnt; ++i, src += 4, buffer += inc)
            std::memcpy(buffer, src, 3 * sizeof(Float32));
    } else if (dstmode == COLORMODE_ARGBf) {
        for (Int32 i = 0; i < cnt; ++i, src += 4, buffer += inc) {
            // ARGB puts alpha first: stored (r, g, b, a) is written as (a, r, g, b).
            const Float32 argb[4] = {src[3], src[0], src[1], src[2]};
            std::memcpy(buffer, argb, sizeof argb);
        }
    } else {
        // Any other mode that passes IsPixelRun is 8-bit RGB, three bytes per pixel; alpha is not
        // written.
        for (Int32 i = 0; i < cnt; ++i, src += 4, buffer += inc)
            for (int c = 0; c < 3; ++c)
                buffer[c] = UChar(toByte(src[c]));
    }
    return true;
}

Bool BaseBitmap::SetPixelCnt(Int32 x, Int32 y, Int32 cnt, const UChar* buffer, Int32 inc,
                             COLORMODE srcmode, PIXELCNT) {
    if (!IsPixelRun(x, y, cnt, buffer, inc, srcmode))
        return false;
    float* dst = cnt > 0 ? GetRGBA(x, y) : nullptr;
    if (srcmode == COLORMODE_RGBf) {
        for (Int32 i = 0; i < cnt; ++i, dst += 4, buffer += inc)
            std::memcpy(dst, buffer, 3 * sizeof(Float32));
    } else if (srcmode == COLORMODE_ARGBf) {
        for (Int32 i = 0; i < cnt; ++i, dst += 4, buffer += inc)
            std::memcpy(dst, buffer + sizeof(Float32), 3 * sizeof(Float32));
    } else {
        for (Int32 i = 0; i < cnt; ++i, dst += 4, buffer += inc)
            for (int c = 0; c < 3; ++c)
                dst[c] = fromByte(buffer[c]);
    }
    return true;
}

MultipassBitmap* MultipassBitmap::Alloc(Int32 w, Int32 h, COLORMODE) {
    auto* bmp = new MultipassBitmap();
    // On success the bitmap is 32 deep with its internal alpha channel turned on.
    if (bmp->Init(w, h, 32) != IMAGERESULT_OK)
        Free(bmp);
    else
        bmp->AddChannel(true, false);
    return bmp;
}

Bool BaseBitmap::CopyTo(BaseBitmap* dst) const {
    if (!dst)
        return false;
    // Copying into itself does nothing and still succeeds.
    if (dst != this)
        *dst = *this;
    return true;
}

BaseBitmap* BaseBitmap::GetClone() const {
    // Failure to allocate the object gives null instead of throwing.
    return new (std::nothrow) BaseBitmap(*this);
}

Bool BaseBitmap::ScaleBicubic(BaseBitmap* dest, Int32 src_xmin, Int32 src_ymin, Int32 src_xmax,
                              Int32 src_ymax, Int32 dst_xmin, Int32 dst_ymin, Int32 dst_xmax,
                              Int32 dst_ymax) const {
    // Rectangles are inclusive: xmin..xmax covers xmax − xmin + 1 pixels, and both rectangles must
    // lie in their pictures.
    auto inside = [](const BaseBitmap& b, Int32 x0, Int32 y0, Int32 x1, Int32 y1) {
        return x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < b.w_ && y1 < b.h_;
    };
    if (!dest || dest == this || !inside(*this, src_xmin, src_ymin, src_xmax, src_ymax) ||
        !inside(*dest, dst_xmin, dst_ymin, dst_xmax, dst_ymax))
        return false;
    // Both pictures are wrapped, not copied; the source's rectangle is its data window, the
    // destination's rectangle the region written.
    OIIO::ImageSpec srcSpec(src_xmax - src_xmin + 1, src_ymax - src_ymin + 1, 4,
                            OIIO::TypeDesc::FLOAT);
    const OIIO::stride_t pixel = 4 * sizeof(float);
    // The row stride is the whole bitmap's width, so a rectangle of a wider picture is used in
    // place. In a 100-pixel-wide bitmap, rows lie 1600 bytes apart.
    const OIIO::stride_t srcRow = OIIO::stride_t(w_) * pixel;
    OIIO::ImageBuf src(srcSpec, const_cast<float*>(GetRGBA(src_xmin, src_ymin)), pixel, srcRow);
    OIIO::ImageSpec dstSpec(dst_xmax - dst_xmin + 1, dst_ymax - dst_ymin + 1, 4,
                            OIIO::TypeDesc::FLOAT);
    OIIO::ImageBuf dst(dstSpec, dest->GetRGBA(dst_xmin, dst_ymin), pixel,
                       OIIO::stride_t(dest->w_) * pixel);
    // Catmull–Rom filter, 4 pixels wide.
    if (!OIIO::ImageBufAlgo::resize(dst, src, "catmull-rom", 4.0f))
        return false;
    // Alpha in the destination rectangle is set to 1 whenever either bitmap does not use alpha.
    if (!(hasAlpha_ && dest->hasAlpha_)) {
        for (Int32 y = dst_ymin; y <= dst_ymax; ++y)
            for (Int32 x = dst_xmin; x <= dst_xmax; ++x)
                dest->rgba_[(size_t(y) * size_t(dest->w_) + size_t(x)) * 4 + 3] = 1.0f;
    }
    return true;
}
