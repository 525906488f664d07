// Bitmaps as the dome overlays use them: image files with and without alpha, the internal alpha
// channel, float ARGB rows, copies and bicubic scaling.
#include "c4d_basebitmap.h"
#include "support/test_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes a 2 × 1 picture: pixel 0 red at alpha 0.5 (or opaque without alpha), pixel 1 green.
std::string WriteTwoPixels(const std::string& extension, bool alpha) {
    // Built under the test image directory, with the extension that picks the image library.
    const std::string path = testing_support::TempImagePath("two." + extension);
    // With alpha the values are RGBA for each pixel, without alpha they are RGB, so the same two
    // pixels take 8 values or 6.
    const bool written =
        alpha ? testing_support::WriteRgbaImage(path, 2, 1, {1, 0, 0, 0.5f, 0, 1, 0, 1})
              : testing_support::WriteRgbImage(path, 2, 1, {1, 0, 0, 0, 1, 0});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(written) << path;
    return path;
}

TEST(BitmapFiles, ImagesWithAndWithoutAlphaFromEveryFormat) {
    // Colours stay straight whatever the file stores (PNG and TIFF straight, EXR multiplied by
    // alpha): the red at alpha 0.5 reads full red. JPEG's subsampled colour over two pixels is
    // not compared (its size and opacity are).
    struct Case {
        const char* extension;
        bool alpha;
        // The largest difference allowed per colour channel, in 8-bit levels. A value of 255 turns
        // the colour checks off for JPEG.
        int tolerance;
    } cases[] = {{"png", true, 0}, {"png", false, 0}, {"tif", true, 0},   {"tif", false, 0},
                 {"exr", true, 0}, {"exr", false, 0}, {"jpg", false, 255}};
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.alpha ? " with alpha" : " without alpha"));
        const std::string path = WriteTwoPixels(c.extension, c.alpha);
        BaseBitmap bmp;
        ASSERT_EQ(bmp.Init(Filename(String(path))), IMAGERESULT_OK);
        // The file is removed as soon as it has loaded. Every check below reads the bitmap, not
        // the file.
        std::remove(path.c_str());
        EXPECT_EQ(bmp.GetBw(), 2);
        EXPECT_EQ(bmp.GetBh(), 1);
        EXPECT_EQ(bmp.HasAlpha(), c.alpha);
        EXPECT_EQ(bmp.GetInternalChannel() != nullptr, c.alpha);
        // Files with alpha read as 32 bits and files without as 24.
        EXPECT_EQ(bmp.GetBt(), c.alpha ? 32 : 24);
        UInt16 r = 0, g = 0, b = 0;
        bmp.GetPixel(0, 0, &r, &g, &b);
        EXPECT_NEAR(r, 255, c.tolerance);
        EXPECT_NEAR(g, 0, c.tolerance);
        // 0.5 is 127.5 of 255: 8-bit files round it to 128.
        UInt16 a = 0;
        // Without alpha the internal channel is null, and reading through it gives 0, which is the
        // expected value for those cases.
        bmp.GetAlphaPixel(bmp.GetInternalChannel(), 0, 0, &a);
        EXPECT_EQ(a, c.alpha ? 128 : 0);
        // Two pixels of four floats each, 16 bytes apart, in ARGB order. argb[0] is the red
        // pixel's alpha: 128/255 ≈ 0.502 with alpha (within 0.003 of 0.5), or 1 when opaque.
        // argb[4] is the green pixel's alpha, which is always 1.
        Float32 argb[8];
        ASSERT_TRUE(bmp.GetPixelCnt(0, 0, 2, reinterpret_cast<UChar*>(argb), 16, COLORMODE_ARGBf,
                                    PIXELCNT_0));
        EXPECT_NEAR(argb[0], c.alpha ? 0.5f : 1.0f, 0.003f);
        EXPECT_EQ(argb[4], 1.0f);
        ++checked;
    }
    // All seven cases reached the end of the loop body.
    EXPECT_EQ(checked, 7);

    BaseBitmap notImage;
    const std::string text = testing_support::TempImagePath("text.png");
    std::FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image\n", f);
    std::fclose(f);
    // A text file named .png is refused as the wrong type and leaves the bitmap empty.
    EXPECT_EQ(notImage.Init(Filename(String(text))), IMAGERESULT_WRONGTYPE);
    std::remove(text.c_str());
    EXPECT_TRUE(notImage.IsEmpty());
}

TEST(BitmapAlpha, TheInternalChannelReadsAndWritesOnlyItsOwnBitmap) {
    BaseBitmap bmp;
    // A 3 × 2 picture, so (2, 1) below is its last pixel and x = 3 is one column past it.
    ASSERT_EQ(bmp.Init(3, 2, 32), IMAGERESULT_OK);
    EXPECT_EQ(bmp.GetInternalChannel(), nullptr) << "32 bits alone make no alpha channel";
    BitmapChannel* alpha = bmp.AddChannel(true, false);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(bmp.GetInternalChannel(), alpha);
    UInt16 v = 0;
    bmp.GetAlphaPixel(alpha, 2, 1, &v);
    EXPECT_EQ(v, 255) << "a new channel is opaque";
    EXPECT_TRUE(bmp.SetAlphaPixel(alpha, 2, 1, 128));
    bmp.GetAlphaPixel(alpha, 2, 1, &v);
    EXPECT_EQ(v, 128);
    EXPECT_FALSE(bmp.SetAlphaPixel(alpha, 3, 1, 0)) << "outside the picture";

    // A copy has its own channel; the original's handle does not reach it.
    BaseBitmap* clone = bmp.GetClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(*clone, bmp);
    EXPECT_NE(clone->GetInternalChannel(), alpha);
    EXPECT_FALSE(clone->SetAlphaPixel(alpha, 0, 0, 0));
    clone->GetAlphaPixel(clone->GetInternalChannel(), 2, 1, &v);
    EXPECT_EQ(v, 128);
    BaseBitmap::Free(clone);

    BaseBitmap empty;
    // A bitmap that was never initialised cannot take a channel.
    EXPECT_EQ(empty.AddChannel(true, false), nullptr);
}

TEST(BitmapScaling, BicubicScalingOfRectanglesKeepsFlatColourAndAlpha) {
    BaseBitmap src;
    // An 8 × 8 source that is flat at (200, 100, 50) with alpha 64, so every scaled pixel should
    // read the same whatever the filter weights.
    ASSERT_EQ(src.Init(8, 8, 32), IMAGERESULT_OK);
    BitmapChannel* a = src.AddChannel(true, false);
    for (Int32 y = 0; y < 8; ++y)
        for (Int32 x = 0; x < 8; ++x) {
            src.SetPixel(x, y, 200, 100, 50);
            src.SetAlphaPixel(a, x, y, 64);
        }
    struct Case {
        const char* name;
        bool destAlpha;
        // Corners are inclusive. The source rectangle 0..7 is all 8 × 8 pixels, "down" fills 3 ×
        // 3, and "up" fills 1..12 × 2..9, which is 12 × 8. x1 = 16 on a 16-wide destination is one
        // past its last column, so that case is refused.
        Int32 dx0, dy0, dx1, dy1;
        bool ok;
    } cases[] = {
        {"down to 3 x 3 with alpha", true, 0, 0, 2, 2, true},
        {"up into part of a bigger picture", true, 1, 2, 12, 9, true},
        {"into a picture without alpha", false, 0, 0, 4, 4, true},
        {"a rectangle past the destination", true, 0, 0, 16, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseBitmap dst;
        ASSERT_EQ(dst.Init(16, 12, 32), IMAGERESULT_OK);
        if (c.destAlpha)
            dst.AddChannel(true, false);
        // A copy taken beforehand shows that a refused scale writes nothing.
        const BaseBitmap before = dst;
        EXPECT_EQ(src.ScaleBicubic(&dst, 0, 0, 7, 7, c.dx0, c.dy0, c.dx1, c.dy1), c.ok);
        if (!c.ok) {
            EXPECT_EQ(dst, before);
            continue;
        }
        for (Int32 y = c.dy0; y <= c.dy1; ++y)
            for (Int32 x = c.dx0; x <= c.dx1; ++x) {
                UInt16 r = 0, g = 0, b = 0, alpha = 0;
                dst.GetPixel(x, y, &r, &g, &b);
                dst.GetAlphaPixel(dst.GetInternalChannel(), x, y, &alpha);
                EXPECT_EQ(r, 200);
                EXPECT_EQ(g, 100);
                EXPECT_EQ(alpha, c.destAlpha ? 64 : 0);
                // With an alpha channel, the float alpha is 64/255. Without one, the pixel reads
                // opaque.
                EXPECT_NEAR(dst.GetRGBA(x, y)[3], c.destAlpha ? 64.0f / 255 : 1.0f, 1e-6f);
            }
        // Outside its rectangle the destination is untouched.
        EXPECT_EQ(dst.GetRGBA(15, 11)[0], 0.0f);
    }
    // A null destination is refused, and so is scaling a bitmap into itself.
    EXPECT_FALSE(src.ScaleBicubic(nullptr, 0, 0, 7, 7, 0, 0, 1, 1));
    EXPECT_FALSE(src.ScaleBicubic(&src, 0, 0, 7, 7, 0, 0, 1, 1));
}

} // namespace
