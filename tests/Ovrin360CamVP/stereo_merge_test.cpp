// The merge of a multi-camera render on small pass images: eye colours from the faces that
// cover each pixel, the stereo outputs, and the refusals with their console lines.
#include "C4DSyphonServer.h"
#include "Ovrin360CamVP.h"
#include "Ovrin360CamVP/anaglyph.h"
#include "Ovrin360CamVP/cubemap_grid.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "Ovrin360CamVP/stereo_merge.h"
#include "c4d_basebitmap.h"
#include "c4d_console.h"
#include "syphon_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Colour = Vector32;
using Lines = std::vector<std::string>;

constexpr Float tolerance = 1e-6;

const Colour red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};

// The colour of pass p, the same over the whole image.
Colour PassColour(Int32 p) {
    // Each pass gets its own colour, so a merged pixel names the pass it came from. Pass 0 is
    // (0.05, 0.5, 0.9), pass 5 is (0.3, 0.35, 0.55) and pass 11 is (0.6, 0.17, 0.13).
    return {Float32(0.05 * (p + 1)), Float32(0.5 - 0.03 * p), Float32(0.9 - 0.07 * p)};
}

// Each test sets renderArea and vp through Stereo or Configure, fills images with Images, then
// calls Merge. Merge sizes the sources and destination from renderArea and leaves its result in
// dest and console for the checks.
class StereoMerge : public testing::Test {
protected:
    // A stereo render of w × h: one face per eye, both eyes over the whole image.
    void Stereo(Int32 w, Int32 h, Int32 output) {
        renderArea = WholeImageArea(w, h);
        EyeLayout layout;
        layout.stereo = true;
        layout.eyeCount = 2;
        // Only side-by-side output splits the width. Anaglyph and interlaced lay both eyes over
        // the full frame.
        layout.sideBySide = output == OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
        layout.splitWidth = layout.sideBySide;
        // Two eyes with no cubemap give two passes.
        Configure(layout, false, output, 2);
    }

    // The pass structure the pipeline derives for a layout.
    void Configure(const EyeLayout& layout, Bool cubemap, Int32 output, Int32 eyes) {
        // The merge reads its whole layout from vp, so each field is set here as the pipeline
        // would set it. The pass count is eyes times faces, e.g. 2 × 6 = 12 for a stereo cubemap.
        vp.lens.renderArea = renderArea;
        vp.plan.eyeCount = eyes;
        vp.plan.faceCount = cubemap ? 6 : 1;
        vp.plan.passCount = vp.plan.eyeCount * vp.plan.faceCount;
        vp.lens.stereoActive = layout.stereo;
        vp.merge.stereoAnaglyph = output == OVRINVP_STEREO_OUTPUT_ANAGLYPH;
        vp.merge.stereoSideBySide = output == OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
        vp.merge.stereoInterlaced = output == OVRINVP_STEREO_OUTPUT_INTERLACED;
        vp.merge.splitWidth = layout.splitWidth;
        vp.merge.splitHeight = layout.splitHeight;
        // Eye views come first because face views are cut from the first eye's view. They use the
        // grid cells that the cubemap tests build before calling Configure.
        DeriveEyeViews(vp.plan.eyes, renderArea, layout);
        DeriveFaceViews(vp.plan.faces, vp.plan.eyes[0], cubemap, vp.gridCells, vp.gridColumns,
                        vp.gridRows);
    }

    // count pass images of the render's size; colour(p, x, y) paints them.
    void Images(Int32 count, const std::function<Colour(Int32, Int32, Int32)>& colour) {
        images.clear();
        for (Int32 p = 0; p < count; ++p) {
            auto bmp = std::make_unique<BaseBitmap>();
            // Every pass image has the render's size. Merge refuses a channel whose size differs,
            // as the refusal test shows.
            ASSERT_EQ(bmp->Init(renderArea.width, renderArea.height, 32), IMAGERESULT_OK);
            for (Int32 y = 0; y < renderArea.height; ++y)
                for (Int32 x = 0; x < renderArea.width; ++x) {
                    const Colour c = colour(p, x, y);
                    float* px = bmp->GetRGBA(x, y);
                    px[0] = c.x;
                    px[1] = c.y;
                    px[2] = c.z;
                    px[3] = 0.25f; // alpha the merge must not carry over
                }
            images.push_back(std::move(bmp));
        }
    }
    void EyeImages(const Colour& left, const Colour& right) {
        // Pass 0 is the left eye and pass 1 the right, each one flat colour.
        Images(2, [&](Int32 p, Int32, Int32) { return p == 0 ? left : right; });
    }

    // Merges into a fresh destination of the render's size (or of size w × h).
    bool Merge(Int32 w = 0, Int32 h = 0) {
        // A zero width or height means the render's size. Passing another size is how the refusal
        // tests make source and destination differ.
        dest.reset(MultipassBitmap::Alloc(w ? w : renderArea.width, h ? h : renderArea.height,
                                          COLORMODE_RGBf));
        EXPECT_NE(dest, nullptr);
        std::vector<const BaseBitmap*> sources;
        for (const auto& b : images)
            sources.push_back(b.get());
        // The capture holds only the lines printed during this one merge, so each check sees just
        // that merge's messages.
        host::ConsoleCapture capture;
        const bool ok =
            vp.StereoMergeImages(nullptr, dest.get(), sources.data(), Int32(sources.size()),
                                 BaseContainer(), COLORSPACETRANSFORMATION_NONE);
        console = capture.Lines();
        return ok;
    }

    Vector64 Out(Int32 x, Int32 y) const {
        const float* p = dest->GetRGBA(x, y);
        return {p[0], p[1], p[2]};
    }
    void ExpectOut(Int32 x, Int32 y, const Vector64& want) const {
        const Vector64 got = Out(x, y);
        EXPECT_NEAR(got.x, want.x, tolerance) << "pixel " << x << "," << y;
        EXPECT_NEAR(got.y, want.y, tolerance) << "pixel " << x << "," << y;
        EXPECT_NEAR(got.z, want.z, tolerance) << "pixel " << x << "," << y;
    }
    // Every pixel of the destination is untouched black (the refused merge wrote nothing).
    void ExpectUntouched() const {
        // A freshly allocated destination reads black, so any other value proves that a refused
        // merge wrote something.
        for (Int32 y = 0; y < dest->GetBh(); ++y)
            for (Int32 x = 0; x < dest->GetBw(); ++x)
                ASSERT_EQ(Out(x, y), Vector64(0, 0, 0)) << "pixel " << x << "," << y;
    }

    // The destination is released through MultipassBitmap::Free rather than delete.
    struct DestDeleter {
        void operator()(MultipassBitmap* b) const { MultipassBitmap::Free(b); }
    };

    Ovrin360CamVP vp;
    Area renderArea;
    std::vector<std::unique_ptr<BaseBitmap>> images;
    std::unique_ptr<MultipassBitmap, DestDeleter> dest;
    Lines console;
};

TEST_F(StereoMerge, RefusalsLeaveTheDestinationUntouchedAndSayWhy) {
    Stereo(16, 9, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    EyeImages(red, blue);

    // Each step restores the field it broke before the next one, so every refusal below has one
    // cause only.
    vp.plan.passCount = 1; // a mono render: nothing to merge, nothing said
    EXPECT_FALSE(Merge());
    ExpectUntouched();
    EXPECT_EQ(console, Lines{});
    vp.plan.passCount = 2;

    vp.viewportRender = 1;
    EXPECT_FALSE(Merge());
    ExpectUntouched();
    EXPECT_EQ(console, Lines{});
    vp.viewportRender = 0;

    // A 16 × 10 destination against 16 × 9 sources trips the size check, and the message names
    // both sizes.
    EXPECT_FALSE(Merge(16, 10));
    ExpectUntouched();
    EXPECT_EQ(console, Lines{"--- Ovrin360Cam: Merge error: source size [16/9] != dest [16/10]"});

    // Re-initialising image 1 as 15 × 9 makes that channel differ from the render size. The
    // message gives the channel index and its size.
    images[1]->Init(15, 9, 32);
    EXPECT_FALSE(Merge());
    ExpectUntouched();
    EXPECT_EQ(console, Lines{"--- Ovrin360Cam: Merge error: channel [1] size differ [15/9]"});

    images.pop_back(); // fewer images than passes: refused instead of reading past the list
    EXPECT_FALSE(Merge());
    ExpectUntouched();
    EXPECT_EQ(console, Lines{"--- Ovrin360Cam: Merge error: [1] images for [2] passes"});
}

TEST_F(StereoMerge, SourceAndDestSizeMessageCarriesAllFourNumbers) {
    // Full HD passes into a destination one row taller.
    Stereo(1920, 1080, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    Images(2, [](Int32, Int32, Int32) { return Colour(); });
    // One row taller: the message must carry all four numbers, 1920, 1080, 1920 and 1081.
    EXPECT_FALSE(Merge(1920, 1081));
    EXPECT_EQ(console,
              Lines{"--- Ovrin360Cam: Merge error: source size [1920/1080] != dest [1920/1081]"});
}

// Worked case: true anaglyph of pure red left and blue right gives (lum red, 0, lum blue) =
// (0.299, 0, 0.114). Optimized with green left gives red 0.7^(1/2.2), since only the left eye's
// green and blue feed the red channel.
TEST_F(StereoMerge, AnaglyphTablesOnPureAndMixedColours) {
    const Colour l{0.9f, 0.5f, 0.1f}, r{0.2f, 0.6f, 0.8f};
    // These are the Rec. 601 luma weights. For l they give 0.299·0.9 + 0.587·0.5 + 0.114·0.1 =
    // 0.574.
    auto lum = [](const Colour& c) { return 0.299 * c.x + 0.587 * c.y + 0.114 * c.z; };
    // The optimized red for l is 0.7·0.5 + 0.3·0.1 = 0.38, raised to 1/2.2 when the gamma is 2.2.
    const Float gammaRed = std::pow(0.7 * 0.5 + 0.3 * 0.1, 1 / 2.2);
    struct Case {
        const char* name;
        Int32 colors, method;
        Float gamma;
        Colour left, right;
        Vector64 want;
    } cases[] = {
        {"true, red and blue", 0, 0, 1, red, blue, {0.299, 0, 0.114}},
        {"true", 0, 0, 1, l, r, {lum(l), 0, lum(r)}},
        {"unknown method is true", 0, 9, 1, l, r, {lum(l), 0, lum(r)}},
        {"colour", 0, 1, 1, l, r, {l.x, r.y, r.z}},
        {"half colour", 0, 2, 1, l, r, {lum(l), r.y, r.z}},
        {"optimized", 0, 3, 1, l, r, {0.7 * l.y + 0.3 * l.z, r.y, r.z}},
        {"optimized, gamma 2.2, green left",
         0,
         3,
         2.2,
         green,
         blue,
         {std::pow(0.7, 1 / 2.2), 0, 1}},
        {"optimized, gamma 2.2", 0, 3, 2.2, l, r, {gammaRed, r.y, r.z}},
        {"gamma only for optimized", 0, 1, 2.2, l, r, {l.x, r.y, r.z}},
        {"mono", 0, 4, 1, l, r, {lum(l), lum(r), lum(r)}},
        {"red/green ignores the method", 1, 0, 2.2, l, r, {l.x, r.y, 0}},
        {"unknown colours give black", 2, 0, 1, l, r, {0, 0, 0}},
    };
    // Opposite corners (0, 0) and (2, 1) of a 3 × 2 image show that the formula holds at every
    // pixel. Each case sets colours, method and gamma, so none is carried over from the last case.
    Stereo(3, 2, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp.merge.anaglyphColors = c.colors;
        vp.merge.anaglyphMethod = c.method;
        vp.merge.anaglyphGamma = c.gamma;
        EyeImages(c.left, c.right);
        ASSERT_TRUE(Merge());
        ExpectOut(0, 0, c.want);
        ExpectOut(2, 1, c.want);
        EXPECT_FLOAT_EQ(dest->GetRGBA(1, 1)[3], 1.0f); // alpha is not the merge's
    }
}

TEST_F(StereoMerge, DomeAnaglyphPassesTheLeftEyeOutsideTheCircle) {
    // The 9 × 9 dome is centred at (4, 4). (0, 4) lies on the circle's left edge and counts as
    // inside, while (0, 3), one row off, is outside and gets the left eye unchanged.
    Stereo(9, 9, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    vp.lens.isFulldome = 1;
    vp.merge.anaglyphMethod = OVRINVP_ANAGLYPH_METHOD_COLOR;
    // The colour method keeps the left eye's red and the right eye's green and blue. A
    // pass-through of l is therefore easy to tell from the anaglyph (0.9, 0.6, 0.8).
    const Colour l{0.9f, 0.5f, 0.1f}, r{0.2f, 0.6f, 0.8f};
    EyeImages(l, r);
    ASSERT_TRUE(Merge());
    ExpectOut(0, 0, Vector64(l));     // corner: outside the dome
    ExpectOut(8, 8, Vector64(l));     // the opposite corner
    ExpectOut(0, 3, Vector64(l));     // just outside, beside the left edge
    ExpectOut(4, 4, {l.x, r.y, r.z}); // centre: anaglyph
    ExpectOut(0, 4, {l.x, r.y, r.z}); // on the circle's left edge: inside
}

TEST_F(StereoMerge, InterlacedPatterns) {
    // Red left and blue right on 4 × 3 make every pixel show which eye it came from.
    Stereo(4, 3, OVRINVP_STEREO_OUTPUT_INTERLACED);
    EyeImages(red, blue);
    struct Case {
        Int32 pattern;
        std::function<bool(Int32, Int32)> leftAt;
    } cases[] = {
        {OVRINVP_INTERLACE_ROWS, [](Int32, Int32 y) { return y % 2 == 0; }},
        {OVRINVP_INTERLACE_COLUMNS, [](Int32 x, Int32) { return x % 2 == 0; }},
        {OVRINVP_INTERLACE_CHECKERBOARD, [](Int32 x, Int32 y) { return (x + y) % 2 == 0; }},
        {7, [](Int32, Int32 y) { return y % 2 == 0; }}, // unknown patterns interlace rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Merge runs again for each pattern on the same images. The unknown pattern 7 must give
        // the rows layout.
        vp.merge.interlacePattern = c.pattern;
        ASSERT_TRUE(Merge());
        for (Int32 y = 0; y < 3; ++y)
            for (Int32 x = 0; x < 4; ++x)
                ExpectOut(x, y, Vector64(c.leftAt(x, y) ? red : blue));
    }
    // Checkerboard: (0, 0) from the left eye, (1, 0) and (0, 1) from the right.
    vp.merge.interlacePattern = OVRINVP_INTERLACE_CHECKERBOARD;
    ASSERT_TRUE(Merge());
    ExpectOut(0, 0, Vector64(red));
    ExpectOut(1, 0, Vector64(blue));
    ExpectOut(0, 1, Vector64(blue));
}

TEST_F(StereoMerge, SideBySideTakesEachEyeInItsHalfAndLeavesAnOddColumnBlack) {
    Stereo(5, 2, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE); // eyes: columns 0-1 and 2-3
    // Each eye rendered its own image over the whole frame; only its half is taken.
    Images(2, [](Int32 p, Int32 x, Int32) { return Colour(Float32(p), Float32(x) / 8, 0.5f); });
    ASSERT_TRUE(Merge());
    for (Int32 y = 0; y < 2; ++y) {
        ExpectOut(0, y, {0, 0, 0.5});
        ExpectOut(1, y, {0, 0.125, 0.5});
        ExpectOut(2, y, {1, 0.25, 0.5});
        ExpectOut(3, y, {1, 0.375, 0.5});
        ExpectOut(4, y, {0, 0, 0});
    }
}

TEST_F(StereoMerge, TopAndBottomTakesEachEyeInItsHalf) {
    renderArea = WholeImageArea(2, 5); // eyes: rows 0-1 and 2-3, row 4 black
    EyeLayout layout;
    // splitHeight instead of splitWidth stacks the eyes, while the output value still selects the
    // side-by-side path in the merge.
    layout.stereo = layout.sideBySide = layout.splitHeight = true;
    layout.eyeCount = 2;
    Configure(layout, false, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE, 2);
    // Green encodes the row: row 2 reads 0.25. The bottom eye's rows are taken from the same rows
    // of its own image.
    Images(2, [](Int32 p, Int32, Int32 y) { return Colour(Float32(p), Float32(y) / 8, 0.5f); });
    ASSERT_TRUE(Merge());
    for (Int32 x = 0; x < 2; ++x) {
        ExpectOut(x, 0, {0, 0, 0.5});
        ExpectOut(x, 1, {0, 0.125, 0.5});
        ExpectOut(x, 2, {1, 0.25, 0.5});
        ExpectOut(x, 3, {1, 0.375, 0.5});
        ExpectOut(x, 4, {0, 0, 0});
    }
}

TEST_F(StereoMerge, NoOutputChosenGivesBlack) {
    // Single channel sets none of the anaglyph, side-by-side or interlaced flags, so the merge
    // succeeds but writes black.
    Stereo(2, 2, OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL);
    EyeImages(red, blue);
    ASSERT_TRUE(Merge());
    ExpectOut(1, 1, {0, 0, 0});
}

// A cubemap layout on an eye of 4 cells × 3 cells of 2 pixels: each face's pass paints its
// cell, cells without a face stay black.
TEST_F(StereoMerge, MonoCubemapBecomesTheMosaicOfItsFaces) {
    BaseContainer settings;
    settings.SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_CROSS_HORIZONTAL);
    settings.SetInt32(OVRINVP_CUBEMAP_CROSS_POSITION, 1);
    // The test does not assume which cells the cross fills. It reads vp.gridCells after the build
    // to know which cells hold a face.
    BuildCubemapGrid(vp.gridCells, vp.gridColumns, vp.gridRows, settings, nullptr, false);
    // An 8 × 6 image over a 4 × 3 grid gives cells of 2 × 2 pixels, and pixel (x, y) lies in cell
    // (x/2, y/2).
    renderArea = WholeImageArea(8, 6);
    // Mono cubemap: one eye, six faces, six passes.
    Configure(EyeLayout(), true, OVRINVP_STEREO_OUTPUT_ANAGLYPH, 1);
    Images(6, [](Int32 p, Int32, Int32) { return PassColour(p); });
    ASSERT_TRUE(Merge());

    Int32 covered = 0;
    for (Int32 y = 0; y < 6; ++y)
        for (Int32 x = 0; x < 8; ++x) {
            const ViewCell& cell = vp.gridCells[x / 2][y / 2];
            if (cell.channel < 0) {
                ExpectOut(x, y, {0, 0, 0});
                continue;
            }
            // Faces are numbered in reading order of the cells that hold one.
            Int32 face = 0;
            // Counts the filled cells that come before this one: all of the earlier rows, then the
            // earlier columns of this row. For cell (2, 1), that is the filled cells of row 0 plus
            // any filled among cells 0 and 1 of row 1.
            for (Int32 row = 0; row <= y / 2; ++row)
                for (Int32 col = 0; col < 4 && (row < y / 2 || col < x / 2); ++col)
                    face += vp.gridCells[col][row].channel >= 0;
            ExpectOut(x, y, Vector64(PassColour(face)));
            ++covered;
        }
    // Six faces of four pixels each cover 24 of the 48 pixels.
    EXPECT_EQ(covered, 6 * 4);
}

// Twelve passes side by side: passes 0-5 fill the left eye's cells, 6-11 the right eye's.
TEST_F(StereoMerge, StereoCubemapTakesEachEyesFacesFromItsOwnPasses) {
    BaseContainer settings;
    settings.SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_GRID_HORIZONTAL);
    // Face slot i is given the value i, and the expected face index in the loop below depends on
    // that plain order.
    for (Int32 i = 0; i < 6; ++i)
        settings.SetInt32(OVRINVP_CUBEMAP_FACE_1 + i, i);
    BuildCubemapGrid(vp.gridCells, vp.gridColumns, vp.gridRows, settings, nullptr, false);
    renderArea = WholeImageArea(12, 4); // each eye 6 × 4: cells of 2 × 2
    EyeLayout layout;
    layout.stereo = true;
    layout.eyeCount = 2;
    layout.sideBySide = layout.splitWidth = true;
    Configure(layout, true, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE, 2);
    ASSERT_EQ(vp.plan.passCount, 12);
    Images(12, [](Int32 p, Int32, Int32) { return PassColour(p); });
    ASSERT_TRUE(Merge());
    for (Int32 y = 0; y < 4; ++y)
        for (Int32 x = 0; x < 12; ++x) {
            // Worked case: pixel (9, 3) is eye 1, cell column (9 % 6)/2 = 1 and cell row 1. That
            // gives face 3 + 1 = 4 and pass 6 + 4 = 10.
            const Int32 eye = x / 6, face = (y / 2) * 3 + (x % 6) / 2;
            ExpectOut(x, y, Vector64(PassColour(eye * 6 + face)));
        }
}

TEST(StereoMergeSize, RowBufferIsCountedWithoutOverflow) {
    // floats starts non-zero so the last check can show that a refusal sets it to 0.
    std::size_t floats = 1;
    ASSERT_TRUE(MergeRowFloats(12, 2147483647, floats));
    EXPECT_EQ(floats, std::size_t(77309411292)); // 12 · (2^31 − 1) · 3: past 32 bits
    ASSERT_TRUE(MergeRowFloats(2, 4096, floats));
    EXPECT_EQ(floats, std::size_t(24576));
    // Zero passes and a negative width are both refused.
    EXPECT_FALSE(MergeRowFloats(0, 4096, floats));
    EXPECT_FALSE(MergeRowFloats(2, -1, floats));
    EXPECT_EQ(floats, 0u);
}

TEST_F(StereoMerge, PublishesTheMergedFrameOnlyFromARenderBitmap) {
    // The server is a process-wide instance. It is shut down and its size cleared at the end so no
    // state reaches later tests.
    C4DSyphonServer* pub = C4DSyphonServer::Instance();
    pub->start("Ovrin 360 Cam", false);
    pub->setSize({4, 2, 0}, false);
    // Frames published under this name, or -1 when no entry is listed.
    auto frames = [] {
        const auto d = SyphonDirectory::find("Ovrin 360 Cam");
        return d ? d->frameCount : -1;
    };
    Stereo(4, 2, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    vp.merge.anaglyphMethod = OVRINVP_ANAGLYPH_METHOD_COLOR;
    EyeImages(red, blue);
    const long before = frames();

    ASSERT_TRUE(Merge()); // publishing off
    EXPECT_EQ(frames(), before);

    // With publishing on, one merge publishes one frame. The colour method with red left and blue
    // right gives (1, 0, 1), read back as texel (255, 0, 255).
    vp.publish.syphonEnabled = 1;
    ASSERT_TRUE(Merge());
    EXPECT_EQ(frames(), before + 1);
    const auto frame = SyphonDirectory::receiveFrame("Ovrin 360 Cam");
    ASSERT_TRUE(frame);
    EXPECT_EQ(std::vector<int>(frame->texel(1, 1), frame->texel(1, 1) + 3),
              (std::vector<int>{255, 0, 255}));

    // A plain bitmap is not a render's frame: merged, not published.
    BaseBitmap plain;
    plain.Init(4, 2, 32);
    // Called directly because the fixture's Merge always allocates a MultipassBitmap destination.
    const BaseBitmap* sources[] = {images[0].get(), images[1].get()};
    ASSERT_TRUE(vp.StereoMergeImages(nullptr, &plain, sources, 2, BaseContainer(),
                                     COLORSPACETRANSFORMATION_NONE));
    EXPECT_EQ(frames(), before + 1);
    pub->shutdown();
    pub->setSize({}, false);
}

} // namespace
