// The clip map's canvas and its text, rasterised with FreeType (antialiased, unhinted, placed
// at sub-pixel pen positions).
#include "c4d_clipmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#ifndef OVRIN_FONT_SANS
#error "OVRIN_FONT_SANS must name the proportional default font"
#endif
#ifndef OVRIN_FONT_MONO
#error "OVRIN_FONT_MONO must name the monospaced default font"
#endif

// One loaded face at one size.
struct GeClipMap::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
    double size = 0;    // pixels per em, in 1/64 steps
    double ascent = 0;  // above the baseline, pixels
    double descent = 0; // below it, pixels (positive)

    // The face is released before the library it was opened from; either pointer may still be null
    // when SetFont gave up partway.
    ~Font() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    bool SetSize(double pixels) {
        // The size is rounded to 26.6 fixed point, so 12.3 px becomes lround(787.2) = 787, which
        // is 12.296875 px; anything under 1/128 px rounds to 0 and is refused.
        const FT_F26Dot6 size26 = FT_F26Dot6(std::lround(pixels * 64.0));
        // At 72 dpi a point is one pixel, so the 26.6 value is the pixel size; on failure size,
        // ascent and descent keep their previous values.
        if (size26 <= 0 || FT_Set_Char_Size(face, 0, size26, 72, 72) != 0)
            return false;
        size = double(size26) / 64.0;
        // Ascent and descent come from the face's design units, not hinted metrics: an ascender of
        // 1900 of 2048 units at 12 px gives 11.13 px.
        const double perUnit = size / double(face->units_per_EM);
        ascent = double(face->ascender) * perUnit;
        descent = -double(face->descender) * perUnit;
        return true;
    }
};

namespace {

// The largest size a font is set to, pixels per em: one glyph's coverage stays under 256 MiB.
constexpr double maxFontSize = 16384.0;

// Decodes the UTF-8 code point at s[i] and moves i past it; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three; a stray continuation byte or 0xF8 and above is -1. The caller must pass
    // i < s.size().
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    // A sequence that would run past the end consumes only its lead byte.
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload bits: for "é" (C3 A9) it gives 0xC3 & 0x1F = 3, then
    // (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the offending byte is read again as the start of
            // the next code point.
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Walks the glyphs of text along the pen: visit(glyphIndex, penX) for each, returning the
// advance of the whole run in pixels.
template <typename Visit> double WalkGlyphs(FT_Face face, const std::string& text, Visit visit) {
    double pen = 0;
    FT_UInt previous = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        // Line breaks take no room and produce no glyph; the kerning pair carries across them.
        if (cp == U'\n' || cp == U'\r')
            continue;
        // A character the face lacks maps to glyph 0, which is still loaded and advanced but never
        // kerned.
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(cp));
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            // Unfitted kerning is unrounded 26.6, hence the division by 64.
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0)
                pen += double(kern.x) / 64.0;
        }
        // Loading fills face->glyph, which visit reads, so visit runs before the next load; a
        // glyph that fails to load adds no advance.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            visit(glyph, pen);
            // linearHoriAdvance is the unhinted advance in 16.16 fixed point.
            pen += double(face->glyph->linearHoriAdvance) / 65536.0;
        }
        previous = glyph;
    }
    return pen;
}

} // namespace

GeClipMap::GeClipMap() = default;
GeClipMap::~GeClipMap() = default;

GeClipMap* GeClipMap::Alloc() {
    // Allocation failure yields null instead of throwing.
    return new (std::nothrow) GeClipMap();
}

void GeClipMap::Free(GeClipMap*& map) {
    delete map;
    map = nullptr;
}

IMAGERESULT GeClipMap::Init(Int32 w, Int32 h, Int32 bits) {
    // Any depth other than 32 makes a 24-bit canvas; 32 adds an alpha channel.
    const IMAGERESULT result = canvas_.Init(w, h, bits == 32 ? 32 : 24);
    if (result == IMAGERESULT_OK && bits == 32)
        canvas_.AddChannel(true, false);
    return result;
}

void GeClipMap::BeginDraw() {
    // TextAt draws only between BeginDraw and EndDraw.
    drawing_ = true;
}

void GeClipMap::EndDraw() {
    drawing_ = false;
}

void GeClipMap::SetColor(Int32 r, Int32 g, Int32 b, Int32 a) {
    const Int32 c[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        color_[i] = Float32(std::clamp(c[i], 0, 255)) / 255.0f;
}

Bool GeClipMap::SetFont(const BaseContainer* fontDescription, Float size) {
    const std::string path =
        fontDescription ? fontDescription->GetString(GE_FONT_FILE).GetStdString() : std::string();
    if (path.empty())
        return false;
    // A size of 0 or less keeps the current size, or 12 px when no font is set yet.
    const double pixels = size > 0 ? size : (font_ ? font_->size : 12.0);
    // Written as a negation so that NaN is refused too.
    if (!(pixels <= maxFontSize))
        return false;
    // The same file only changes size; if that fails the face keeps its old size.
    if (font_ && font_->path == path)
        return font_->SetSize(pixels);
    // A new file is opened into a fresh Font and replaces font_ only on success, so a failure
    // leaves the old font; a partly made Font is freed by the unique_ptr.
    auto font = std::make_unique<Font>();
    if (FT_Init_FreeType(&font->library) != 0 ||
        FT_New_Face(font->library, path.c_str(), 0, &font->face) != 0 || !font->SetSize(pixels))
        return false;
    font->path = path;
    font_ = std::move(font);
    return true;
}

Bool GeClipMap::GetDefaultFont(GE_FONT_DEFAULT type, BaseContainer* fontDescription) {
    if (!fontDescription)
        return false;
    const char* path = type == GE_FONT_DEFAULT_MONOSPACED ? OVRIN_FONT_MONO : OVRIN_FONT_SANS;
    std::error_code ec;
    // The error_code form keeps a missing or unreadable path from throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    fontDescription->SetString(GE_FONT_FILE, String(path));
    return true;
}

Int32 GeClipMap::GetTextAscent() const {
    return font_ ? Int32(std::ceil(font_->ascent)) : 0;
}

Int32 GeClipMap::GetTextHeight() const {
    // Both parts round up separately: ascent 11.13 and descent 2.9 give 12 + 3 = 15.
    return font_ ? Int32(std::ceil(font_->ascent) + std::ceil(font_->descent)) : 0;
}

Int32 GeClipMap::GetTextWidth(const String& text) const {
    if (!font_)
        return 0;
    const double width = WalkGlyphs(font_->face, text.GetStdString(), [](FT_UInt, double) {});
    // The tiny margin keeps rounding error from adding a pixel, so 40.0000000001 still gives 40.
    return Int32(std::ceil(width - 1e-9));
}

void GeClipMap::TextAt(Int32 x, Int32 y, const String& text) {
    if (!font_ || !drawing_ || canvas_.IsEmpty())
        return;
    FT_Face face = font_->face;
    // y is the top of the line; the baseline sits ceil(ascent) below it, matching GetTextAscent.
    const double baseline = double(y) + std::ceil(font_->ascent);
    const Int32 w = canvas_.GetBw(), h = canvas_.GetBh();
    WalkGlyphs(face, text.GetStdString(), [&](FT_UInt glyph, double penX) {
        // A glyph wholly outside the canvas is not rendered (long lines cost their visible part).
        const double originX = double(x) + penX;
        const double whole = std::floor(originX);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        // The control box is in 26.6 from the untransformed outline WalkGlyphs loaded; the extra
        // pixels of margin allow for the sub-pixel shift and antialiasing.
        if (whole + double(box.xMax) / 64.0 + 2 < 0 || whole + double(box.xMin) / 64.0 - 1 >= w ||
            baseline - double(box.yMin) / 64.0 + 1 < 0 ||
            baseline - double(box.yMax) / 64.0 - 1 >= h)
            return;
        // The pen's fraction moves the outline before rendering, so glyphs keep their spacing.
        FT_Vector delta{FT_Pos(std::lround((originX - whole) * 64.0)), 0};
        FT_Set_Transform(face, nullptr, &delta);
        const bool rendered =
            FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        // The transform is cleared at once so WalkGlyphs' following loads are untransformed.
        FT_Set_Transform(face, nullptr, nullptr);
        if (!rendered)
            return;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const Int32 left = Int32(whole) + face->glyph->bitmap_left;
        // bitmap_left and bitmap_top are measured from the pen origin, with top upward, hence the
        // subtraction for a y-down canvas.
        const Int32 top = Int32(baseline) - face->glyph->bitmap_top;
        // Only the rows and columns inside the canvas are visited.
        const Int32 r0 = std::max(0, -top), r1 = std::min(Int32(bm.rows), h - top);
        const Int32 c0 = std::max(0, -left), c1 = std::min(Int32(bm.width), w - left);
        for (Int32 r = r0; r < r1; ++r) {
            const unsigned char* row = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
            for (Int32 c = c0; c < c1; ++c) {
                const Float32 cover = Float32(row[c]) / 255.0f * color_[3];
                if (cover <= 0.0f)
                    continue;
                Float32* p = canvas_.GetRGBA(left + c, top + r);
                if (!p)
                    continue;
                for (int k = 0; k < 3; ++k)
                    p[k] = color_[k] * cover + p[k] * (1.0f - cover);
                // Source-over blending: colour is mixed by coverage and alpha accumulates as cover
                // + a(1 − cover).
                p[3] = cover + p[3] * (1.0f - cover);
            }
        }
    });
}

Int32 GeClipMap::GetBw() const {
    return canvas_.GetBw();
}

Int32 GeClipMap::GetBh() const {
    return canvas_.GetBh();
}

BaseBitmap* GeClipMap::GetBitmap() {
    // Null until Init has given the canvas pixels.
    return canvas_.IsEmpty() ? nullptr : &canvas_;
}
