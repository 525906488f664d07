// The clip map: default fonts, text metrics at fractional sizes, where a line's pixels land
// (the box's top-left corner at the given point, the baseline one ascent lower) and clipping.
#include "c4d_clipmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Canvas {
    GeClipMap* map = GeClipMap::Alloc();
    Canvas(Int32 w, Int32 h) {
        EXPECT_NE(map, nullptr);
        EXPECT_EQ(map->Init(w, h, 32), IMAGERESULT_OK);
    }
    ~Canvas() { GeClipMap::Free(map); }
    Bool Font(GE_FONT_DEFAULT type, Float size) {
        BaseContainer description;
        return GeClipMap::GetDefaultFont(type, &description) && map->SetFont(&description, size);
    }
};

// The rectangle of pixels the drawing lit (red above zero); empty when none.
struct Lit {
    Int32 x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Any() const { return x1 >= 0; }
};
Lit LitPixels(BaseBitmap& bmp) {
    Lit lit;
    for (Int32 y = 0; y < bmp.GetBh(); ++y)
        for (Int32 x = 0; x < bmp.GetBw(); ++x)
            if (bmp.GetRGBA(x, y)[0] > 0.0f) {
                lit.x0 = std::min(lit.x0, x);
                lit.y0 = std::min(lit.y0, y);
                lit.x1 = std::max(lit.x1, x);
                lit.y1 = std::max(lit.y1, y);
            }
    return lit;
}

TEST(ClipMap, MetricsOfTheDefaultFontsAtFractionalSizes) {
    // DejaVu Sans and Sans Mono: 2048 units an em, ascent 1901, descent 483. Sizes are kept in
    // 1/64 pixel, heights are the ascent and descent each rounded up:
    //   20.48:  ceil(20.484·1901/2048) + ceil(20.484·483/2048) = 20 + 5
    //   27.31 (2048/75): 26 + 7; "Ovrin 360 Cam" advances 15424 units (no kerning pair in it),
    //   27.3125·15424/2048 = 205.7 → 206
    //   68.27 (2048/30, monospaced): 64 + 17; every glyph advances 1233 units, nine of them
    //   9·1233·68.2656/2048 = 369.9 → 370
    struct Case {
        GE_FONT_DEFAULT font;
        Float size;
        const char* text;
        Int32 ascent, height, width;
    } cases[] = {
        {GE_FONT_DEFAULT_SYSTEM, 20.48, "", 20, 25, 0},
        {GE_FONT_DEFAULT_SYSTEM, 2048.0 / 75.0, "Ovrin 360 Cam", 26, 33, 206},
        {GE_FONT_DEFAULT_MONOSPACED, 2048.0 / 30.0, "000:00.00", 64, 81, 370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
        Canvas canvas(8, 8);
        ASSERT_TRUE(canvas.Font(c.font, c.size));
        EXPECT_EQ(canvas.map->GetTextAscent(), c.ascent);
        EXPECT_EQ(canvas.map->GetTextHeight(), c.height);
        EXPECT_EQ(canvas.map->GetTextWidth(c.text), c.width);
    }
}

TEST(ClipMap, ALineHangsFromItsTopLeftCornerWithTheBaselineOneAscentLower) {
    Canvas canvas(120, 80);
    ASSERT_TRUE(canvas.Font(GE_FONT_DEFAULT_SYSTEM, 40));
    canvas.map->SetColor(255, 255, 255);
    canvas.map->BeginDraw();
    canvas.map->TextAt(20, 10, "I");
    canvas.map->EndDraw();
    BaseBitmap* bmp = canvas.map->GetBitmap();
    ASSERT_NE(bmp, nullptr);
    const Lit lit = LitPixels(*bmp);
    ASSERT_TRUE(lit.Any());
    // "I" stands on the baseline (row 10 + 38 is the first below it) and rises 1493 units,
    // 29.2 pixels: its top row is 38 − 30 = 8 below the box's top.
    EXPECT_EQ(canvas.map->GetTextAscent(), 38);
    EXPECT_EQ(lit.y1, 10 + 38 - 1);
    EXPECT_EQ(lit.y0, 10 + 8);
    // Its stem starts 201 units (3.9 pixels) right of the pen.
    EXPECT_GE(lit.x0, 20 + 3);
    EXPECT_LE(lit.x0, 20 + 4);
    // Text is antialiased: some pixel lies strictly between black and white.
    bool partial = false;
    for (Int32 x = 0; x < 120 && !partial; ++x) {
        const float r = bmp->GetRGBA(x, 10 + 20)[0];
        partial = r > 0.0f && r < 1.0f;
    }
    EXPECT_TRUE(partial);
}

TEST(ClipMap, TextPastTheCanvasIsClippedAndNothingIsDrawnOutsideBeginAndEnd) {
    Canvas canvas(16, 12);
    ASSERT_TRUE(canvas.Font(GE_FONT_DEFAULT_SYSTEM, 20));
    canvas.map->SetColor(255, 255, 255);
    const std::string longLine(400, 'W');
    canvas.map->TextAt(0, 0, "W"); // not drawing yet
    EXPECT_FALSE(LitPixels(*canvas.map->GetBitmap()).Any());
    canvas.map->BeginDraw();
    for (const Int32 x : {-300, -5, 3, 15, 40})
        for (const Int32 y : {-30, -8, 0, 6, 11, 50})
            canvas.map->TextAt(x, y, String(longLine));
    canvas.map->EndDraw();
    const Lit lit = LitPixels(*canvas.map->GetBitmap());
    ASSERT_TRUE(lit.Any());
    EXPECT_GE(lit.x0, 0);
    EXPECT_GE(lit.y0, 0);
    EXPECT_LE(lit.x1, 15);
    EXPECT_LE(lit.y1, 11);
}

TEST(ClipMap, AFontThatCannotBeReadOrAnImpossibleSizeKeepsThePreviousOne) {
    Canvas canvas(8, 8);
    ASSERT_TRUE(canvas.Font(GE_FONT_DEFAULT_SYSTEM, 20.48));
    BaseContainer missing;
    missing.SetString(GE_FONT_FILE, "/no/such/font.ttf");
    EXPECT_FALSE(canvas.map->SetFont(&missing, 50));
    EXPECT_FALSE(canvas.map->SetFont(nullptr, 50));
    EXPECT_EQ(canvas.map->GetTextHeight(), 25);
    // A size whose glyphs alone would take gigabytes is refused too.
    BaseContainer sans;
    ASSERT_TRUE(GeClipMap::GetDefaultFont(GE_FONT_DEFAULT_SYSTEM, &sans));
    EXPECT_FALSE(canvas.map->SetFont(&sans, 1e6));
    EXPECT_EQ(canvas.map->GetTextHeight(), 25);
}

} // namespace
