// DrawBitmapToVPBuffer: the rectangle and buffer checks, scaling to the area (and keeping the
// scaled copy), the blend's arithmetic and the vectorised line equal to the scalar formula.
#include "Ovrin360CamVP.h"
#include "Ovrin360CamVP/bitmap_blend.h"
#include "c4d_basebitmap.h"
#include "c4d_console.h"
#include "c4d_vpbuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A w × h buffer whose pixel (x, y) holds (x/64, y/64, 0.25, 0.5).
VPBuffer Ramp(Int32 w, Int32 h, Int32 cpp = 4) {
    // Each pixel is written on its own with 32-bit components, so pixel (3, 5) holds (0.046875,
    // 0.078125, 0.25, 0.5); the alpha of 0.5 lets a test see whether a draw changed the alpha.
    VPBuffer b(w, h, cpp);
    for (Int32 y = 0; y < h; ++y)
        for (Int32 x = 0; x < w; ++x) {
            const Float32 p[4] = {Float32(x) / 64, Float32(y) / 64, 0.25f, 0.5f};
            b.SetLine(x, y, 1, p, 32, false);
        }
    return b;
}

// Copies the whole buffer row by row into one flat vector, row y starting at y·width·cpp, so a
// test can compare every component before and after a draw with one equality.
std::vector<Float32> Pixels(const VPBuffer& b) {
    std::vector<Float32> out(size_t(b.GetBw()) * size_t(b.GetBh()) * size_t(b.GetCpp()));
    for (Int32 y = 0; y < b.GetBh(); ++y)
        b.GetLine(0, y, b.GetBw(), &out[size_t(y) * size_t(b.GetBw()) * size_t(b.GetCpp())], 32,
                  false);
    return out;
}

// An opaque w × h bitmap of one colour (8-bit components), with an alpha channel of value
// alpha when alpha ≥ 0.
BaseBitmap* Solid(Int32 w, Int32 h, Int32 r, Int32 g, Int32 b, Int32 alpha = -1) {
    // EXPECT rather than ASSERT because the helper returns a value. The alpha channel is added
    // only when alpha ≥ 0, so a bitmap built without it is one the compositor must treat as
    // opaque.
    BaseBitmap* bmp = BaseBitmap::Alloc();
    EXPECT_EQ(bmp->Init(w, h, 32), IMAGERESULT_OK);
    BitmapChannel* channel = alpha >= 0 ? bmp->AddChannel(true, false) : nullptr;
    for (Int32 y = 0; y < h; ++y)
        for (Int32 x = 0; x < w; ++x) {
            bmp->SetPixel(x, y, r, g, b);
            if (channel)
                bmp->SetAlphaPixel(channel, x, y, alpha);
        }
    return bmp;
}

// The end is inclusive, as the tests show: Rect(3, 5, 6, 6) covers 4 × 2 pixels, and Rect(4, 4, 7,
// 7) still fits an 8 × 8 buffer.
Area Rect(Float x1, Float y1, Float x2, Float y2) {
    Area a;
    a.Set(Vector(x1, y1, 0), Vector(x2, y2, 0));
    return a;
}

struct Draw {
    Bool result;
    Lines console;
};

Draw DrawInto(BaseBitmap* bmp, VPBuffer* buffer, Area area, Bool keepScaled) {
    // The capture must exist before the call and be read after it, so only this draw's messages
    // are collected.
    host::ConsoleCapture console;
    const Bool ok = Ovrin360CamVP::DrawBitmapToVPBuffer(bmp, buffer, area, keepScaled);
    return {ok, console.Lines()};
}

// Only the three-component buffer produces a console line; every other refusal is silent and
// leaves each component of the buffer unchanged.
TEST(Compositing, ChecksTheAreaTheBufferAndTheBitmapAndRefusalsLeaveTheBufferAlone) {
    BaseBitmap* red = Solid(4, 4, 255, 0, 0);
    BaseBitmap* empty = BaseBitmap::Alloc();
    const std::string badBuffer =
        "--- Ovrin360Cam: Ovrin360CamVP::DrawBitmapToVPBuffer() Invalid buffer Bt 32 cpp 3";
    struct Case {
        const char* name;
        BaseBitmap* bitmap;
        Int32 cpp;
        Area area;
        Bool drawn;
        Lines console;
    } cases[] = {
        {"touching the last column and row", red, 4, Rect(4, 4, 7, 7), true, {}},
        {"one past the last column", red, 4, Rect(5, 4, 8, 7), false, {}},
        {"one past the last row", red, 4, Rect(4, 5, 7, 8), false, {}},
        {"left of the buffer", red, 4, Rect(-1, 0, 2, 3), false, {}},
        {"an end before its start", red, 4, Rect(4, 4, 2, 7), false, {}},
        {"a buffer without alpha", red, 3, Rect(0, 0, 3, 3), false, {badBuffer}},
        {"an empty bitmap", empty, 4, Rect(0, 0, 3, 3), false, {}},
        {"no bitmap", nullptr, 4, Rect(0, 0, 3, 3), false, {}},
    };
    // Counting the cases that ran makes an emptied or shortened table fail the test instead of
    // passing with nothing checked.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VPBuffer buffer = Ramp(8, 8, c.cpp);
        const std::vector<Float32> before = Pixels(buffer);
        const Draw d = DrawInto(c.bitmap, &buffer, c.area, true);
        EXPECT_EQ(d.result, c.drawn);
        EXPECT_EQ(d.console, c.console);
        EXPECT_EQ(Pixels(buffer) != before, c.drawn);
        ++checked;
    }
    EXPECT_EQ(checked, 8);
    // A null buffer is refused without any console message.
    const Draw none = DrawInto(red, nullptr, Rect(0, 0, 3, 3), true);
    EXPECT_FALSE(none.result);
    EXPECT_EQ(none.console, Lines{});
    BaseBitmap::Free(red);
    BaseBitmap::Free(empty);
}

// The 4 × 2 bitmap meets a 4 × 2 area (columns 3…6, rows 5…6), so no scaling is needed and the
// bitmap is compared unchanged afterwards.
TEST(Compositing, AnOpaqueBitmapReplacesExactlyItsAreaAndAlphaBecomesOne) {
    BaseBitmap* red = Solid(4, 2, 255, 0, 0);
    const BaseBitmap original = *red;
    VPBuffer buffer = Ramp(8, 8);
    const std::vector<Float32> before = Pixels(buffer);
    ASSERT_TRUE(DrawInto(red, &buffer, Rect(3, 5, 6, 6), true).result);
    EXPECT_EQ(*red, original) << "a bitmap of the area's size is not scaled or changed";
    const std::vector<Float32> after = Pixels(buffer);
    int inside = 0;
    for (Int32 y = 0; y < 8; ++y)
        for (Int32 x = 0; x < 8; ++x) {
            // The flat index of (x, y) in an 8-wide, 4-component buffer, e.g. (3, 5) → (5·8 + 3)·4
            // = 172.
            const size_t i = (size_t(y) * 8 + size_t(x)) * 4;
            const bool in = x >= 3 && x <= 6 && y >= 5 && y <= 6;
            const std::vector<Float32> got(after.begin() + long(i), after.begin() + long(i) + 4);
            const std::vector<Float32> want =
                in ? std::vector<Float32>{1, 0, 0, 1}
                   : std::vector<Float32>(before.begin() + long(i), before.begin() + long(i) + 4);
            EXPECT_EQ(got, want) << "pixel " << x << ", " << y;
            inside += in;
        }
    // 4 columns × 2 rows = 8 pixels must have been inside.
    EXPECT_EQ(inside, 8);
    BaseBitmap::Free(red);
}

TEST(Compositing, AlphaOf128OverATransparentBlackPixel) {
    // a = 128/255 = 0.50196: colour = source·a + 0·(1 − a), alpha = max(a, 0.2).
    BaseBitmap* src = Solid(1, 1, 255, 128, 64, 128);
    VPBuffer buffer(1, 1);
    const Float32 dark[4] = {0, 0, 0, 0.2f};
    buffer.SetLine(0, 0, 1, dark, 32, false);
    // Rect(0, 0, 0, 0) is a single pixel. The exact EXPECT_EQs below only hold if the compositor
    // computes source·a the same way, in single precision.
    ASSERT_TRUE(DrawInto(src, &buffer, Rect(0, 0, 0, 0), false).result);
    Float32 got[4];
    buffer.GetLine(0, 0, 1, got, 32, false);
    const Float32 a = 128.0f / 255.0f;
    EXPECT_NEAR(a, 0.50196f, 1e-5f);
    EXPECT_EQ(got[0], 1.0f * a);
    EXPECT_EQ(got[1], (128.0f / 255.0f) * a);
    EXPECT_EQ(got[2], (64.0f / 255.0f) * a);
    EXPECT_EQ(got[3], a);
    BaseBitmap::Free(src);
}

TEST(Compositing, TheBuffersAlphaOnlyGrows) {
    // The destination alpha 0.9 is larger than the source's 0.2, so it stays. The colour becomes
    // 0·0.2 + 1·(1 − 0.2) = 0.8.
    BaseBitmap* faint = Solid(1, 1, 0, 0, 0, 51); // alpha 0.2
    VPBuffer buffer(1, 1);
    const Float32 solid[4] = {1, 1, 1, 0.9f};
    buffer.SetLine(0, 0, 1, solid, 32, false);
    ASSERT_TRUE(DrawInto(faint, &buffer, Rect(0, 0, 0, 0), false).result);
    Float32 got[4];
    buffer.GetLine(0, 0, 1, got, 32, false);
    EXPECT_EQ(got[3], 0.9f);
    EXPECT_NEAR(got[0], 0.8f, 1e-6f);
    BaseBitmap::Free(faint);
}

// The area 100…399 is 300 pixels wide. With keepScaled the bitmap itself becomes the 300 × 300
// copy; without it, the bitmap stays 512 × 512.
TEST(Compositing, ABiggerLogoIsScaledToTheAreaAndKeptScaledOnlyWhenAsked) {
    // 512 × 512 of mid grey with alpha 200 into a 300 × 300 area.
    for (const Bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        BaseBitmap* logo = Solid(512, 512, 128, 128, 128, 200);
        VPBuffer first(400, 400);
        ASSERT_TRUE(DrawInto(logo, &first, Rect(100, 100, 399, 399), keep).result);
        EXPECT_EQ(logo->GetBw(), keep ? 300 : 512);
        EXPECT_EQ(logo->GetBh(), keep ? 300 : 512);
        ASSERT_NE(logo->GetInternalChannel(), nullptr) << "the kept copy keeps its alpha";
        UInt16 alpha = 0;
        logo->GetAlphaPixel(logo->GetInternalChannel(), 150, 150, &alpha);
        EXPECT_EQ(alpha, 200);
        // A second call over the same area: the same picture, and a kept bitmap is not touched.
        const BaseBitmap kept = *logo;
        VPBuffer second(400, 400);
        ASSERT_TRUE(DrawInto(logo, &second, Rect(100, 100, 399, 399), keep).result);
        EXPECT_EQ(*logo, kept);
        EXPECT_EQ(Pixels(second), Pixels(first));
        Float32 centre[4];
        second.GetLine(250, 250, 1, centre, 32, false);
        EXPECT_NEAR(centre[0], 128.0f / 255 * 200.0f / 255, 1e-5f);
        EXPECT_NEAR(centre[3], 200.0f / 255, 1e-6f);
        BaseBitmap::Free(logo);
    }
}

TEST(Compositing, TheVectorisedLineEqualsTheScalarFormulaBitForBit) {
    // A fixed seed makes every run draw the same numbers.
    std::mt19937 random(7);
    std::uniform_real_distribution<Float32> unit(0.0f, 1.0f);
    // Lengths from empty through 64, both multiples of four and not, reach every length the line
    // blend could treat differently.
    for (const Int32 count : {0, 1, 3, 4, 5, 17, 64}) {
        SCOPED_TRACE(count);
        std::vector<Float32> argb(size_t(count) * 4), rgba(size_t(count) * 4);
        for (Float32& v : argb)
            v = unit(random);
        for (Float32& v : rgba)
            v = unit(random) * 2.0f; // colour beyond 1, as renders have it
        // Pixel 0 gets alpha 0, pixel 1 gets alpha 1, and pixel 2 gets the destination's own alpha
        // (rgba[11]). Three pixels are needed to reach index 11.
        if (count > 2) {
            argb[0] = 0.0f; // transparent, opaque and equal alphas
            argb[4] = 1.0f;
            argb[8] = rgba[11];
        }
        // The scalar reference runs on a copy, taken before the line blend overwrites rgba in
        // place. The source holds alpha first and the colour after it, hence the +1.
        std::vector<Float32> scalar = rgba;
        for (Int32 i = 0; i < count; ++i)
            BlendPixel(&argb[size_t(i) * 4 + 1], argb[size_t(i) * 4], &scalar[size_t(i) * 4]);
        BlendLineOwnAlpha(argb.data(), rgba.data(), count);
        if (count > 0) { // bit for bit: memcmp also tells -0 from 0
            EXPECT_EQ(std::memcmp(rgba.data(), scalar.data(), rgba.size() * sizeof(Float32)), 0);
        }
    }
}

} // namespace
