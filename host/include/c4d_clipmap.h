// GeClipMap: an RGBA canvas that draws antialiased text, for pictures made at render time.
//
// Text convention: TextAt(x, y, text) takes (x, y) as the top-left corner of the line's box.
// The baseline lies GetTextAscent() pixels below y and the box is GetTextHeight() pixels high:
// the font's ascent and descent at the set size, each rounded up to whole pixels. Widths are the
// sum of the unhinted advances (with kerning), rounded up. Sizes are pixels per em, kept to 1/64
// pixel, so fractional sizes (20.48) keep their metrics. Nothing is drawn outside the canvas.
#pragma once

#include "c4d_basebitmap.h"
#include "c4d_basecontainer.h"
#include "c4d_string.h"

#include <memory>

// Fonts GeClipMap::GetDefaultFont describes.
enum GE_FONT_DEFAULT : Int32 {
    GE_FONT_DEFAULT_SYSTEM = 0,     // a proportional sans-serif
    GE_FONT_DEFAULT_MONOSPACED = 1, // a monospaced sans-serif
};

// The key of a font description holding the font file's path.
enum : Int32 {
    GE_FONT_FILE = 500,
};

class GeClipMap {
public:
    static GeClipMap* Alloc();
    static void Free(GeClipMap*& map);
    GeClipMap(const GeClipMap&) = delete;
    GeClipMap& operator=(const GeClipMap&) = delete;
    ~GeClipMap();

    // A w × h canvas (bits 24 or 32: 32 keeps an alpha channel), black and opaque.
    IMAGERESULT Init(Int32 w, Int32 h, Int32 bits);
    // Drawing happens between these two calls; outside them TextAt draws nothing.
    void BeginDraw();
    void EndDraw();

    // The colour of what is drawn next, 0..255 each; a is its opacity.
    void SetColor(Int32 r, Int32 g, Int32 b, Int32 a = 255);
    // Uses the font of the description at size (pixels per em; 0 keeps the current size). False,
    // and the previous font kept, when the description names no readable font or the size is
    // above 16384.
    Bool SetFont(const BaseContainer* fontDescription, Float size = 0.0);
    // Describes a default font; false when it is not installed.
    static Bool GetDefaultFont(GE_FONT_DEFAULT type, BaseContainer* fontDescription);

    // Metrics of the current font (0 without one).
    Int32 GetTextHeight() const;
    Int32 GetTextAscent() const;
    Int32 GetTextWidth(const String& text) const;
    // Draws one line (UTF-8; a "\n" draws nothing) with its box's top-left corner at (x, y).
    void TextAt(Int32 x, Int32 y, const String& text);

    Int32 GetBw() const;
    Int32 GetBh() const;
    // The canvas; owned by the clip map, null before Init.
    BaseBitmap* GetBitmap();

private:
    GeClipMap();
    struct Font;
    BaseBitmap canvas_;
    Float32 color_[4] = {1, 1, 1, 1};
    Bool drawing_ = false;
    std::unique_ptr<Font> font_;
};
