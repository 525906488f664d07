// The dome overlays through the render protocol: images loaded when the sequence opens (a mode
// falls back to none when its image cannot be used), and the mask, logo and text stamped into
// the pass buffer when the pass closes; the text's places in the dome's square canvas.
#include "Ovrin360CamVP/dome_overlays.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_render.h"
#include "support/test_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Overlays : public OvrinDocument {
protected:
    void TearDown() override {
        OvrinDocument::TearDown();
        for (const std::string& f : files)
            std::filesystem::remove(f);
    }

    // A camera tagged for projection, a w × h render, the effect's overlays on with every
    // switch off, no logo and the circle mask: a pass close that must touch nothing.
    void Scene(Int32 projection, Int32 w, Int32 h) {
        BaseObject* cam = AddCamera();
        BaseTag* t = AddTag(cam);
        ASSERT_NE(t, nullptr);
        t->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, projection);
        rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, w);
        rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, h);
        ASSERT_NE(FindOvrinVideoPost(doc, true), nullptr);
        BaseContainer& vp = Settings();
        vp.SetBool(OVRINVP_DOME_OVERLAYS, true);
        vp.SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_NONE);
        vp.SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_CIRCLE);
        for (const Int32 id : {OVRINVP_OVERLAY_INFO, OVRINVP_OVERLAY_TIMECODE,
                               OVRINVP_OVERLAY_FRAME, OVRINVP_OVERLAY_TEXT})
            vp.SetBool(id, false);
    }
    BaseContainer& Settings() const { return *Effect()->GetDataInstance(); }
    // Starts over with an empty document (the test's files stay), for tables of scenes.
    void NewDocument() {
        OvrinDocument::TearDown();
        OvrinDocument::SetUp();
    }

    void Call(VIDEOPOSTCALL point, Bool open, Int32 frame = 0) {
        CallEffect(render, point, open, frame);
    }

    // The start-of-render check and the sequence's opening: the images are loaded.
    void OpenSequence() {
        render.SetRenderData(*rd->GetDataInstance());
        EffectData()->AllocateBuffers(Effect(), &render, doc);
        ASSERT_EQ(EffectData()->lens.lensActive, 1);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    }

    // One pass of frame into buffer, opened and closed as the host's renderer does.
    void Pass(VPBuffer& buffer, Int32 frame = 0) {
        render.SetBuffer(&buffer);
        Call(VIDEOPOSTCALL_FRAME, true, frame);
        Call(VIDEOPOSTCALL_RENDER, true, frame);
        Call(VIDEOPOSTCALL_RENDER, false, frame);
        render.SetBuffer(nullptr);
    }

    // A file for the test, removed afterwards.
    std::string File(const std::string& name) {
        files.push_back(testing_support::TempImagePath(name));
        return files.back();
    }
    std::string OpaqueImage(const std::string& name, int w, int h, float r, float g, float b) {
        const std::string path = File(name);
        std::vector<float> rgb;
        for (int i = 0; i < w * h; ++i)
            rgb.insert(rgb.end(), {r, g, b});
        EXPECT_TRUE(testing_support::WriteRgbImage(path, w, h, rgb));
        return path;
    }

    Render render;
    std::vector<std::string> files;
};

// A w × h buffer of mid grey, alpha 1.
VPBuffer Grey(Int32 w, Int32 h) {
    VPBuffer b(w, h);
    Float32* p = b.Data();
    for (size_t i = 0; i < size_t(w) * size_t(h) * 4; ++i)
        p[i] = (i % 4 == 3) ? 1.0f : 0.5f;
    return b;
}

std::vector<Float32> Pixels(VPBuffer& b) {
    return std::vector<Float32>(b.Data(), b.Data() + size_t(b.GetBw()) * size_t(b.GetBh()) * 4);
}

// The bounding rectangle of the pixels of a that differ from b (x1 < 0 when none).
struct Changed {
    Int32 x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Changed ChangedPixels(const std::vector<Float32>& a, const std::vector<Float32>& b, Int32 w) {
    Changed c;
    for (size_t i = 0; i < a.size(); i += 4)
        if (!std::equal(a.begin() + long(i), a.begin() + long(i) + 4, b.begin() + long(i))) {
            const Int32 x = Int32((i / 4) % size_t(w)), y = Int32((i / 4) / size_t(w));
            c.x0 = std::min(c.x0, x);
            c.y0 = std::min(c.y0, y);
            c.x1 = std::max(c.x1, x);
            c.y1 = std::max(c.y1, y);
        }
    return c;
}

TEST_F(Overlays, WithEverySwitchOffOrTheOverlaysOffThePassIsNotTouched) {
    struct Case {
        const char* name;
        Bool overlays;
        Int32 logo;
    } cases[] = {
        {"overlays on, every switch off, no logo, circle mask", true, OVRINVP_LOGO_NONE},
        {"overlays off with the built-in logo chosen", false, OVRINVP_LOGO_OWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        Scene(OVRINTAG_PROJECTION_DOME, 64, 64);
        Settings().SetBool(OVRINVP_DOME_OVERLAYS, c.overlays);
        Settings().SetInt32(OVRINVP_LOGO, c.logo);
        OpenSequence();
        VPBuffer buffer = Grey(64, 64);
        const std::vector<Float32> before = Pixels(buffer);
        Pass(buffer);
        EXPECT_EQ(Pixels(buffer), before);
    }
}

TEST_F(Overlays, TheLogoFillsTheCornerWidenedByTheImagesAspect) {
    // The corner square ends at the image's last column and row and is 300 wide on a dome of
    // 2048 (radius 1024, side 1024·(1 − √2/2) = 299.92); on 4096 × 2048 the logo's area is
    // widened inwards to 2 · 300 + 1 columns. The compositor covers the truncated corners:
    // rows from trunc(2047 − 299.92) = 1747 on.
    struct Case {
        Int32 w, h;
        Int32 areaWidth, areaHeight;
        Int32 x0;
    } cases[] = {{2048, 2048, 300, 300, 1747}, {4096, 2048, 601, 300, 3495}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        NewDocument();
        Scene(OVRINTAG_PROJECTION_DOME, c.w, c.h);
        Settings().SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_CUSTOM);
        Settings().SetFilename(OVRINVP_LOGO_FILE,
                               Filename(String(OpaqueImage("logo.exr", 64, 64, 1, 0, 0))));
        OpenSequence();
        VPBuffer buffer = Grey(c.w, c.h);
        const std::vector<Float32> before = Pixels(buffer);
        Pass(buffer);
        const Ovrin360CamVP* vp = EffectData();
        const Area logo = LogoArea(vp->overlay.logoCorner, vp->lens.renderArea);
        EXPECT_EQ(logo.width, c.areaWidth);
        EXPECT_EQ(logo.height, c.areaHeight);
        EXPECT_EQ(logo.end, Vector(c.w - 1, c.h - 1, 0));
        // An opaque logo replaces exactly its area.
        const Changed changed = ChangedPixels(Pixels(buffer), before, c.w);
        EXPECT_EQ(changed.x0, c.x0);
        EXPECT_EQ(changed.y0, 1747);
        EXPECT_EQ(changed.x1, c.w - 1);
        EXPECT_EQ(changed.y1, c.h - 1);
        Float32 inside[4];
        buffer.GetLine(c.w - 100, c.h - 100, 1, inside, 32, false);
        EXPECT_EQ(std::vector<Float32>(inside, inside + 4), (std::vector<Float32>{1, 0, 0, 1}));
        EXPECT_EQ(vp->logoBitmap->GetBw(), c.w - 1 - c.x0 + 1) << "the scaled logo is kept";
    }
}

TEST_F(Overlays, ASoftLogoBlendsItsStraightColour) {
    // White at alpha 128/255 in a PNG (which stores colour straight) over mid grey:
    // 1·a + 0.5·(1 − a). Colour multiplied by alpha once more on loading would give a darker
    // a² + 0.5·(1 − a) ≈ 0.501.
    Scene(OVRINTAG_PROJECTION_DOME, 512, 512);
    const std::string logo = File("soft.png");
    std::vector<float> white(64 * 64 * 4, 1.0f);
    for (size_t i = 3; i < white.size(); i += 4)
        white[i] = 0.5f;
    ASSERT_TRUE(testing_support::WriteRgbaImage(logo, 64, 64, white));
    Settings().SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_CUSTOM);
    Settings().SetFilename(OVRINVP_LOGO_FILE, Filename(String(logo)));
    OpenSequence();
    VPBuffer buffer = Grey(512, 512);
    Pass(buffer);
    const Float32 a = 128.0f / 255.0f;
    Float32 inside[4];
    buffer.GetLine(475, 475, 1, inside, 32, false); // the middle of the logo's corner
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(inside[c], a + 0.5f * (1 - a), 1e-6f) << "channel " << c;
    EXPECT_EQ(inside[3], 1.0f);
}

TEST_F(Overlays, TextLinesSitWhereTheSettingsPutThem) {
    // A 2048 dome: margin m = trunc(2048 · 0.005) = 10, the text font 2048/100 · 1 = 20.48
    // (line height 25), the monospaced 2048/30 (height 81), the product name's 2048/75 (height
    // 33, "Ovrin 360 Cam" 206 wide), centred under the logo: trunc((299.92 − 206)/2 + 1748.08).
    Scene(OVRINTAG_PROJECTION_DOME, 2048, 2048);
    BaseContainer& vp = Settings();
    vp.SetBool(OVRINVP_OVERLAY_TEXT, true);
    vp.SetString(OVRINVP_TEXT, "TITLE\nDirected by");
    vp.SetFloat(OVRINVP_TEXT_SIZE, 1.0);
    vp.SetBool(OVRINVP_OVERLAY_INFO, true);
    vp.SetBool(OVRINVP_OVERLAY_TIMECODE, true);
    vp.SetBool(OVRINVP_OVERLAY_FRAME, true);
    vp.SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_OWN);
    vp.SetTime(OVRINVP_TIMECODE_OFFSET, BaseTime(2.5));
    OpenSequence();
    ASSERT_EQ(EffectData()->overlay.logoMode, OVRINVP_LOGO_OWN) << "the built-in logo loads";
    render.SetBuffer(nullptr); // no buffer: the pass is opened and closed without stamping
    Call(VIDEOPOSTCALL_RENDER, true, 15);
    const OverlaySettings& o = EffectData()->overlay;

    GeClipMap* map = GeClipMap::Alloc();
    ASSERT_NE(map, nullptr);
    const std::vector<PlacedText> placed =
        LayOutOverlayText(*map, o, EffectData()->lens.renderArea);
    ASSERT_EQ(placed.size(), 2u + 6u + 2u + 1u);

    EXPECT_EQ(placed[0].text, String("TITLE"));
    EXPECT_EQ(placed[0].font, GE_FONT_DEFAULT_SYSTEM);
    EXPECT_DOUBLE_EQ(placed[0].size, 20.48);
    EXPECT_EQ(placed[0].height, 25);
    EXPECT_EQ(std::pair(placed[0].x, placed[0].y), std::pair(10, 10));
    EXPECT_EQ(std::pair(placed[1].x, placed[1].y), std::pair(10, 35));

    // The information block, right-aligned to 10 from the right edge, one line under another.
    EXPECT_EQ(placed[3].text, String("Resolution: 2048 x 2048"));
    for (int i = 2; i < 8; ++i) {
        SCOPED_TRACE(placed[size_t(i)].text.GetStdString());
        EXPECT_EQ(placed[size_t(i)].x + placed[size_t(i)].width + 10, 2048);
        EXPECT_EQ(placed[size_t(i)].y, 10 + (i - 2) * 25);
    }

    // Frame 15 at 30 fps plus 2.5 s: 3 s and 0 frames, frame 90; the frame number above.
    EXPECT_EQ(placed[8].text, String("000:03.00"));
    EXPECT_EQ(placed[8].font, GE_FONT_DEFAULT_MONOSPACED);
    EXPECT_EQ(placed[8].height, 81);
    EXPECT_EQ(std::pair(placed[8].x, placed[8].y), std::pair(30, 2028 - 81));
    EXPECT_EQ(placed[9].text, String("000090"));
    EXPECT_EQ(std::pair(placed[9].x, placed[9].y), std::pair(30, 2028 - 2 * 81));

    EXPECT_EQ(placed[10].text, String("Ovrin 360 Cam"));
    EXPECT_EQ(std::pair(placed[10].x, placed[10].y), std::pair(1795, 2048 - (33 + 10)));
    GeClipMap::Free(map);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
}

TEST_F(Overlays, StampedTextIsWhiteOverTheRenderAndStaysInItsCorner) {
    // Timecode alone on a 512 dome: monospaced 512/30, margin 2, so its box spans rows
    // 512 − 4 − h … 507 from column 6 on; the pixels it covers turn towards white.
    Scene(OVRINTAG_PROJECTION_DOME, 512, 512);
    Settings().SetBool(OVRINVP_OVERLAY_TIMECODE, true);
    OpenSequence();
    VPBuffer buffer = Grey(512, 512);
    const std::vector<Float32> before = Pixels(buffer);
    Pass(buffer);
    const std::vector<Float32> after = Pixels(buffer);
    const Changed c = ChangedPixels(after, before, 512);
    ASSERT_GE(c.x1, 0);
    EXPECT_GE(c.x0, 6);
    EXPECT_LT(c.x1, 256 - 100) << "nine monospaced characters of about 10 pixels";
    EXPECT_GE(c.y0, 512 - 4 - 21);
    EXPECT_LE(c.y1, 507);
    float brightest = 0;
    for (size_t i = 0; i < after.size(); i += 4) {
        EXPECT_GE(after[i], 0.5f);
        EXPECT_EQ(after[i], after[i + 1]);
        EXPECT_EQ(after[i + 3], 1.0f);
        brightest = std::max(brightest, after[i]);
    }
    EXPECT_EQ(brightest, 1.0f);
}

TEST_F(Overlays, TheExampleMaskBlacksOutTheCornersAndLeavesTheDomeAlone) {
    Scene(OVRINTAG_PROJECTION_DOME, 256, 256);
    Settings().SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_CUSTOM);
    Settings().SetFilename(OVRINVP_DOME_MASK_FILE,
                           GeGetPluginResourcePath() + Filename("dome_mask.png"));
    OpenSequence();
    ASSERT_EQ(EffectData()->lens.domeMaskMode, OVRINVP_DOME_MASK_CUSTOM);
    VPBuffer buffer = Grey(256, 256);
    Pass(buffer);
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(255, 0), std::pair(0, 255),
                               std::pair(255, 255), std::pair(20, 20)}) {
        Float32 p[4];
        buffer.GetLine(x, y, 1, p, 32, false);
        EXPECT_EQ(std::vector<Float32>(p, p + 4), (std::vector<Float32>{0, 0, 0, 1}))
            << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair(128, 128), std::pair(128, 20), std::pair(60, 200)}) {
        Float32 p[4];
        buffer.GetLine(x, y, 1, p, 32, false);
        EXPECT_EQ(std::vector<Float32>(p, p + 4), (std::vector<Float32>{0.5f, 0.5f, 0.5f, 1}))
            << x << ", " << y;
    }
    EXPECT_EQ(EffectData()->maskBitmap->GetBw(), 256) << "the mask is kept at the pass's size";
}

TEST_F(Overlays, ImagesThatCannotBeUsedFallBackToNoneAndDrawNothing) {
    Scene(OVRINTAG_PROJECTION_DOME, 64, 64);
    const std::string text = File("notes.png");
    std::ofstream(text) << "not an image\n";
    const std::string wide = OpaqueImage("wide.exr", 70000, 1, 1, 1, 1);
    const std::string good = OpaqueImage("good.exr", 8, 8, 1, 0, 0);
    struct Case {
        const char* name;
        std::string file;
        Bool falls;
    } cases[] = {
        {"no file name", "", true},
        {"a missing file", File("missing.png"), true},
        {"a text file named like an image", text, true},
        {"an image too wide to scale", wide, true},
        {"a readable image", good, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        for (const bool mask : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (mask ? " as the mask" : " as the logo"));
            NewDocument();
            Scene(OVRINTAG_PROJECTION_DOME, 64, 64);
            Settings().SetInt32(mask ? OVRINVP_DOME_MASK : OVRINVP_LOGO, 1);
            Settings().SetFilename(mask ? OVRINVP_DOME_MASK_FILE : OVRINVP_LOGO_FILE,
                                   Filename(String(c.file)));
            OpenSequence();
            const Ovrin360CamVP* vp = EffectData();
            EXPECT_EQ(mask ? vp->lens.domeMaskMode : vp->overlay.logoMode, c.falls ? 2 : 1);
            VPBuffer buffer = Grey(64, 64);
            const std::vector<Float32> before = Pixels(buffer);
            Pass(buffer);
            EXPECT_EQ(Pixels(buffer) == before, c.falls);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 10);
}

TEST_F(Overlays, AMaskOnAnotherProjectionDrawsNothing) {
    Scene(OVRINTAG_PROJECTION_PANORAMA, 64, 32);
    Settings().SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_CUSTOM);
    Settings().SetFilename(OVRINVP_DOME_MASK_FILE,
                           GeGetPluginResourcePath() + Filename("dome_mask.png"));
    OpenSequence();
    EXPECT_EQ(EffectData()->maskBitmap->GetBw(), 0) << "only a dome loads its images";
    VPBuffer buffer = Grey(64, 32);
    const std::vector<Float32> before = Pixels(buffer);
    Pass(buffer);
    EXPECT_EQ(Pixels(buffer), before);
}

TEST_F(Overlays, LongLinesOnASmallDomeStayInsideTheImage) {
    // A 24-pixel dome: every text much wider than the canvas, the info block starting left of
    // it. Only the canvas's pixels may change (checked by the sanitizer builds too).
    Scene(OVRINTAG_PROJECTION_DOME, 24, 24);
    BaseContainer& vp = Settings();
    vp.SetBool(OVRINVP_OVERLAY_TEXT, true);
    // Appended piece by piece: GCC 12 misreads a chain of + on strings here (-Warray-bounds).
    std::string text(300, 'W');
    text += '\n';
    text.append(300, 'M');
    vp.SetString(OVRINVP_TEXT, String(text));
    vp.SetFloat(OVRINVP_TEXT_SIZE, 20.0);
    vp.SetBool(OVRINVP_OVERLAY_INFO, true);
    vp.SetBool(OVRINVP_OVERLAY_TIMECODE, true);
    vp.SetBool(OVRINVP_OVERLAY_FRAME, true);
    vp.SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_OWN);
    OpenSequence();
    VPBuffer buffer = Grey(24, 24);
    const std::vector<Float32> before = Pixels(buffer);
    Pass(buffer);
    EXPECT_NE(Pixels(buffer), before);
}

TEST(OverlayFrames, FrameNumbersOfTimesWithGuardsForValuesWithoutOne) {
    const Float inf = std::numeric_limits<Float>::infinity();
    struct Case {
        BaseTime t;
        Float fps;
        Int32 frame;
    } cases[] = {
        {BaseTime(75, 30), 30, 75},
        {BaseTime(1, 3), 25, 8},
        {BaseTime(5, 0.5), 30, 0},
        {BaseTime(-1, 2), 30, -15},
        {BaseTime(1e300, 1), 30, 2147483647},
        {BaseTime(inf, 1), 30, 2147483647},
        {BaseTime(std::nan(""), 1), 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayFrame(c.t, c.fps), c.frame)
            << c.t.GetNumerator() << "/" << c.t.GetDenominator() << " at " << c.fps;
}

} // namespace
