/*
 * Keeps an opaque RGB24 Cairo image as a user area's canvas, drawn without antialiasing so every
 * shape covers whole pixels. The private Cairo holder owns the surface and its context; the
 * constructor paints the background before anything else is drawn. Pen, clip and shapes all go
 * through that one context, so a clip set by Clip holds for FillRectangle, Line and Bitmap until
 * ClearClip or the next Clip. GetPixel reads the 8-bit channels back, and ToPixels turns them into
 * float RGBA with alpha 1.
 */
#include "user_area_canvas.h"

#include "c4d_basebitmap.h"
#include "c4d_gui.h"
#include "image_file.h"
#include "line_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace host {

// Colours for the two ids handled here; any other id gives mid grey.
Vector InterfaceColor(Int32 id) {
    switch (id) {
    case COLOR_BG:
        return Vector(0.20, 0.20, 0.21); // the dark grey of the interface's panels
    case COLOR_TEXTFOCUS:
        return Vector(1.0, 0.85, 0.20); // a warm yellow that reads over pictures
    default:
        return Vector(0.5, 0.5, 0.5);
    }
}

struct UserAreaCanvas::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The context is destroyed before the surface it draws on.
    ~Cairo() {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// Each side is at least 1, so the surface is never zero-sized.
UserAreaCanvas::UserAreaCanvas(Int32 w, Int32 h)
    : w_(std::max(w, 1)), h_(std::max(h, 1)), cairo_(std::make_unique<Cairo>()) {
    cairo_->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
    cairo_->cr = cairo_create(cairo_->surface);
    // Interface drawing is pixel-exact: no edge is blended with its neighbours.
    cairo_set_antialias(cairo_->cr, CAIRO_ANTIALIAS_NONE);
    // Paints the whole surface in the background colour, which stays the pen until the next
    // SetPen.
    SetPen(InterfaceColor(COLOR_BG));
    cairo_paint(cairo_->cr);
}

UserAreaCanvas::~UserAreaCanvas() = default;

// Each channel is clamped into 0..1: (1.2, -0.1, 0.5) is set as (1, 0, 0.5).
void UserAreaCanvas::SetPen(const Vector& rgb) {
    cairo_set_source_rgb(cairo_->cr, std::clamp(rgb.x, 0.0, 1.0), std::clamp(rgb.y, 0.0, 1.0),
                         std::clamp(rgb.z, 0.0, 1.0));
}

namespace {

// Adds the pixel rectangle with inclusive corners to the path.
void addPixels(cairo_t* cr, Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    // Corners may come in either order; swapping gives the rectangle a positive size.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    // Both ends count: x1 = 2, x2 = 5 covers 4 pixels, from edge 2 to edge 6; the sums in double
    // keep large Int32 corners from overflowing.
    cairo_rectangle(cr, x1, y1, double(x2) - x1 + 1, double(y2) - y1 + 1);
}

} // namespace

void UserAreaCanvas::Clip(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    // Resetting first makes the new rectangle replace the old clip instead of narrowing it.
    cairo_reset_clip(cairo_->cr);
    addPixels(cairo_->cr, x1, y1, x2, y2);
    cairo_clip(cairo_->cr);
}

void UserAreaCanvas::ClearClip() {
    cairo_reset_clip(cairo_->cr);
}

void UserAreaCanvas::FillRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    addPixels(cairo_->cr, x1, y1, x2, y2);
    cairo_fill(cairo_->cr);
}

void UserAreaCanvas::Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    // The line's pixels filled as one path, so the clip applies once.
    ForEachLinePixel(x1, y1, x2, y2,
                     [this](Int32 x, Int32 y) { cairo_rectangle(cairo_->cr, x, y, 1, 1); });
    cairo_fill(cairo_->cr);
}

void UserAreaCanvas::Bitmap(const BaseBitmap& bmp, Int32 dx, Int32 dy, Int32 dw, Int32 dh, Int32 sx,
                            Int32 sy, Int32 sw, Int32 sh, Bool smooth) {
    // The source part, kept inside the picture.
    const Int32 x0 = std::clamp(sx, 0, bmp.GetBw()), y0 = std::clamp(sy, 0, bmp.GetBh());
    // An out-of-range part is cut to the bitmap: sx = -3, sw = 10 on a 5-wide bitmap gives x0 = 0,
    // x1 = 5.
    const Int32 x1 = std::clamp(sx + sw, 0, bmp.GetBw()), y1 = std::clamp(sy + sh, 0, bmp.GetBh());
    if (x1 <= x0 || y1 <= y0 || dw <= 0 || dh <= 0)
        return;
    const Int32 w = x1 - x0, h = y1 - y0;
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(src);
        return;
    }
    cairo_surface_flush(src);
    unsigned char* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    // Clamps to 0..1, then rounds to 0..255.
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (Int32 y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which can be more than 4 × w.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (Int32 x = 0; x < w; ++x) {
            const float* p = bmp.GetRGBA(x0 + x, y0 + y);
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            // Cairo keeps colour premultiplied by alpha.
            row[x] = byte(a) << 24 | byte(p[0] * a) << 16 | byte(p[1] * a) << 8 | byte(p[2] * a);
        }
    }
    // Tells Cairo the pixels were written directly, before it reads them.
    cairo_surface_mark_dirty(src);

    cairo_t* cr = cairo_->cr;
    // Save and restore bring the clip, transform and pen back after painting.
    cairo_save(cr);
    addPixels(cr, dx, dy, dx + dw - 1, dy + dh - 1);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    // Maps the w × h source onto dw × dh: w = 10, dw = 20 doubles each pixel's width.
    cairo_scale(cr, double(dw) / w, double(dh) / h);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(src);
}

void UserAreaCanvas::GetPixel(Int32 x, Int32 y, Int32& r, Int32& g, Int32& b) const {
    r = g = b = 0;
    // Outside the canvas the result stays black.
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    // Flushing lands pending Cairo drawing in memory before it is read.
    cairo_surface_flush(cairo_->surface);
    const unsigned char* data = cairo_image_surface_get_data(cairo_->surface);
    const int stride = cairo_image_surface_get_stride(cairo_->surface);
    const std::uint32_t px =
        reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x];
    // RGB24 keeps each pixel in a 32-bit word: red in bits 16–23, green in 8–15, blue in 0–7.
    r = Int32((px >> 16) & 0xff);
    g = Int32((px >> 8) & 0xff);
    b = Int32(px & 0xff);
}

void UserAreaCanvas::ToPixels(ImagePixels& out) const {
    out.width = w_;
    out.height = h_;
    // Alpha starts at 1 everywhere; only the colour channels are overwritten below.
    out.rgba.assign(size_t(w_) * size_t(h_) * 4, 1.0f);
    for (Int32 y = 0; y < h_; ++y) {
        for (Int32 x = 0; x < w_; ++x) {
            Int32 r, g, b;
            GetPixel(x, y, r, g, b);
            float* p = &out.rgba[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            p[0] = float(r) / 255.0f;
            p[1] = float(g) / 255.0f;
            p[2] = float(b) / 255.0f;
        }
    }
}

} // namespace host
