// The bitmap's row access, which the stereo merge reads and writes through, and the render's
// multipass picture.
#include "c4d_basebitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 4 × 2 picture whose pixel (x, y) holds (x/8, y/8, 0.5) and alpha 0.25.
BaseBitmap Ramp() {
    // At 32 bits, GetRGBA gives four floats for each pixel, and they are written in place.
    BaseBitmap b;
    EXPECT_EQ(b.Init(4, 2, 32), IMAGERESULT_OK);
    for (Int32 y = 0; y < 2; ++y)
        for (Int32 x = 0; x < 4; ++x) {
            float* p = b.GetRGBA(x, y);
            p[0] = float(x) / 8;
            p[1] = float(y) / 8;
            p[2] = 0.5f;
            p[3] = 0.25f;
        }
    return b;
}

TEST(BitmapRows, ReadAndWriteFloatRowsWithAStride) {
    BaseBitmap b = Ramp();
    // Columns 1..3 of row 1 into a buffer with one spare float after each pixel.
    std::vector<Float32> row(12, -1.0f);
    ASSERT_TRUE(b.GetPixelCnt(1, 1, 3, reinterpret_cast<UChar*>(row.data()), 16, COLORMODE_RGBf,
                              PIXELCNT_0));
    EXPECT_EQ(row, (std::vector<Float32>{0.125f, 0.125f, 0.5f, -1, 0.25f, 0.125f, 0.5f, -1, 0.375f,
                                         0.125f, 0.5f, -1}));

    // A stride of 12 bytes packs two RGB pixels with no gap, written at x = 2 and 3 of row 0. The
    // row carries no alpha, so Ramp's 0.25 remains.
    const Float32 red[6] = {1, 0, 0, 0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(b.SetPixelCnt(2, 0, 2, reinterpret_cast<const UChar*>(red), 12, COLORMODE_RGBf,
                              PIXELCNT_0));
    EXPECT_EQ(std::vector<float>(b.GetRGBA(2, 0), b.GetRGBA(2, 0) + 4),
              (std::vector<float>{1, 0, 0, 0.25f})); // alpha is not the row's
    EXPECT_EQ(std::vector<float>(b.GetRGBA(3, 0), b.GetRGBA(3, 0) + 4),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(b.GetRGBA(1, 0)[0], 0.125f); // before the run: untouched
}

TEST(BitmapRows, ByteRowsRoundToTheNearestLevel) {
    BaseBitmap b = Ramp();
    UChar bytes[6] = {};
    // Pixels (2, 1) and (3, 1) read as 3 bytes each. Every level rounds to the nearest integer, so
    // halves such as 127.5 go up.
    ASSERT_TRUE(b.GetPixelCnt(2, 1, 2, bytes, 3, COLORMODE_RGB, PIXELCNT_0));
    // 0.25 · 255 = 63.75, 0.125 · 255 = 31.875, 0.5 · 255 = 127.5, 0.375 · 255 = 95.625
    EXPECT_EQ(std::vector<int>(bytes, bytes + 6), (std::vector<int>{64, 32, 128, 96, 32, 128}));
    const UChar white[3] = {255, 255, 255};
    // Byte 255 comes back as exactly 1.0 in the float picture.
    ASSERT_TRUE(b.SetPixelCnt(0, 0, 1, white, 3, COLORMODE_RGB, PIXELCNT_0));
    EXPECT_EQ(b.GetRGBA(0, 0)[2], 1.0f);
}

TEST(BitmapRows, RunsThatLeaveThePictureCopyNothing) {
    // Each case must be refused as a whole. "Past the right edge" would reach x = 4 on a 4-wide
    // picture, and a stride of 8 bytes is shorter than the 12 an RGBf pixel takes.
    BaseBitmap b = Ramp();
    std::vector<Float32> row(30, -1.0f);
    auto* data = reinterpret_cast<UChar*>(row.data());
    struct Case {
        const char* name;
        Int32 x, y, cnt, inc;
        COLORMODE mode;
        UChar* buffer;
    } cases[] = {
        {"past the right edge", 2, 0, 3, 12, COLORMODE_RGBf, data},
        {"left of the picture", -1, 0, 2, 12, COLORMODE_RGBf, data},
        {"below the picture", 0, 2, 1, 12, COLORMODE_RGBf, data},
        {"above the picture", 0, -1, 1, 12, COLORMODE_RGBf, data},
        {"negative count", 0, 0, -1, 12, COLORMODE_RGBf, data},
        {"stride shorter than a pixel", 0, 0, 2, 8, COLORMODE_RGBf, data},
        {"unknown mode", 0, 0, 2, 12, COLORMODE(7), data},
        {"no buffer", 0, 0, 2, 12, COLORMODE_RGBf, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(b.GetPixelCnt(c.x, c.y, c.cnt, c.buffer, c.inc, c.mode, PIXELCNT_0));
        EXPECT_FALSE(b.SetPixelCnt(c.x, c.y, c.cnt, c.buffer, c.inc, c.mode, PIXELCNT_0));
    }
    // Neither the buffer nor the picture changed, so a refused read writes no partial run into the
    // buffer and a refused write writes none into the picture.
    EXPECT_EQ(row, std::vector<Float32>(30, -1.0f));
    EXPECT_EQ(b, Ramp());
}

TEST(MultipassBitmap, IsTheRendersPictureAndRefusesImpossibleSizes) {
    MultipassBitmap* mp = MultipassBitmap::Alloc(3, 2, COLORMODE_RGBf);
    ASSERT_NE(mp, nullptr);
    EXPECT_TRUE(mp->IsMultipassBitmap());
    EXPECT_EQ(mp->GetBw(), 3);
    EXPECT_EQ(mp->GetBh(), 2);
    EXPECT_TRUE(mp->HasAlpha());
    // Seen through a BaseBitmap pointer, it still reports that it is multipass.
    const BaseBitmap* asBitmap = mp;
    EXPECT_TRUE(asBitmap->IsMultipassBitmap());
    MultipassBitmap::Free(mp);
    // Free takes the pointer by reference and sets it to null.
    EXPECT_EQ(mp, nullptr);

    EXPECT_FALSE(Ramp().IsMultipassBitmap());
    // A zero width is refused, and so is a width of 1 << 17 = 131072.
    EXPECT_EQ(MultipassBitmap::Alloc(0, 2, COLORMODE_RGBf), nullptr);
    EXPECT_EQ(MultipassBitmap::Alloc(1 << 17, 2, COLORMODE_RGBf), nullptr);
}

} // namespace
