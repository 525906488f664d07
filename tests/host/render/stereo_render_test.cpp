// Multi-camera renders end to end: the host renders one image per pass and the plug-in merges
// them. Cubemap mosaics against their faces rendered one at a time, stereo disparity, swapped
// eyes, and the alpha switch of stereo renders.
#include "Ovrin360CamVP/cubemap_grid.h"
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_console.h"
#include "document_render.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class StereoRender : public TaggedCameraDocument {
protected:
    BaseObject* Shape(Int32 type, const Vector& pos, const Vector& colour, Float size) {
        BaseObject* op = BaseObject::Alloc(type);
        doc->InsertObject(op, nullptr, nullptr);
        op->SetRelPos(pos);
        op->GetDataInstance()->SetVector(OBJECT_COLOR, colour);
        if (type == Osphere)
            op->GetDataInstance()->SetFloat(PRIM_SPHERE_RADIUS, size);
        else
            op->GetDataInstance()->SetVector(PRIM_CUBE_SIZE, Vector(size));
        return op;
    }

    BaseContainer& Vp() { return EffectSettings(); }
    BaseContainer& Rd() { return RenderSettings(); }

    host::RenderOutcome Render(int w, int h) {
        Rd().SetFloat(RENDERDATA_WIDTH, w);
        Rd().SetFloat(RENDERDATA_HEIGHT, h);
        host::RenderJob job;
        job.threads = 2;
        host::RenderOutcome outcome;
        std::string error;
        EXPECT_TRUE(host::RenderDocument(doc, job, outcome, error)) << error;
        return outcome;
    }

    static const float* Px(const host::ImagePixels& image, int x, int y) {
        return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    }
};

// Every layout's cells hold exactly what the face renders alone at the cell's size, turned by
// the cell's rotation.
TEST_F(StereoRender, MonoCubemapEqualsItsFacesRenderedOneByOne) {
    // Something different to see in every direction, off-centre so that turns show.
    const Float d = 10;
    Shape(Osphere, {d, 2, 1}, {1, 0.2, 0.2}, 3);
    Shape(Osphere, {-d, -1, 2}, {0.2, 1, 0.2}, 3);
    Shape(Ocube, {1, d, -2}, {0.2, 0.2, 1}, 4);
    Shape(Ocube, {-2, -d, 1}, {1, 1, 0.2}, 4);
    Shape(Osphere, {2, 1, d}, {0.2, 1, 1}, 2);
    Shape(Osphere, {-1, -2, -d}, {1, 0.2, 1}, 2);
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_CUBEMAP);

    constexpr int s = 12; // cell size in pixels
    std::vector<host::ImagePixels> faces(6);
    Vp().SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_SINGLE_FACE);
    for (Int32 face = 0; face < 6; ++face) {
        Vp().SetInt32(OVRINVP_CUBEMAP_SINGLE_FACE, face);
        const host::RenderOutcome out = Render(s, s);
        ASSERT_EQ(out.passes, 1);
        faces[face] = out.lastFrame;
    }
    // The six views are distinct pictures.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            ASSERT_NE(faces[a].rgba, faces[b].rgba) << "faces " << a << " and " << b;

    for (Int32 layout = OVRIN_CUBEMAP_CROSS_HORIZONTAL; layout <= OVRIN_CUBEMAP_SINGLE_FACE;
         ++layout) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        Vp().SetInt32(OVRINVP_CUBEMAP_LAYOUT, layout);
        Vp().SetInt32(OVRINVP_CUBEMAP_SINGLE_FACE, OVRIN_FACE_BACK);
        ViewCell cells[6][6];
        Float columns = 0, rows = 0;
        BuildCubemapGrid(cells, columns, rows, Vp(), &TagData(), false);
        const host::RenderOutcome out = Render(int(columns) * s, int(rows) * s);
        EXPECT_EQ(out.passes, layout == OVRIN_CUBEMAP_SINGLE_FACE ? 1 : 6);

        int facesSeen = 0, mismatches = 0;
        for (int row = 0; row < int(rows); ++row)
            for (int col = 0; col < int(columns); ++col) {
                const ViewCell& cell = cells[col][row];
                for (int y = 0; y < s; ++y)
                    for (int x = 0; x < s; ++x) {
                        const float* got = Px(out.lastFrame, col * s + x, row * s + y);
                        const bool turned = cell.rotation == 180;
                        const float* want = cell.channel < 0
                                                ? nullptr
                                                : Px(faces[cell.channel], turned ? s - 1 - x : x,
                                                     turned ? s - 1 - y : y);
                        for (int c = 0; c < 3; ++c) {
                            const float w = want ? want[c] : 0.0f;
                            if (std::fabs(got[c] - w) > 1e-4f && ++mismatches < 5)
                                ADD_FAILURE()
                                    << "cell " << col << "," << row << " pixel " << x << "," << y
                                    << " channel " << c << ": " << got[c] << " != " << w;
                        }
                    }
                facesSeen += cell.channel >= 0;
            }
        EXPECT_EQ(facesSeen, layout == OVRIN_CUBEMAP_SINGLE_FACE ? 1 : 6);
        EXPECT_EQ(mismatches, 0);
    }
}

// Columns of the red sphere's pixels in [x0, x1), averaged; NaN when it is not seen.
double SphereColumn(const host::ImagePixels& image, int x0, int x1) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x) {
            const float* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            if (p[0] > 0.1f && p[0] > 3 * p[1] && p[0] > 3 * p[2]) {
                sum += x - x0;
                ++n;
            }
        }
    return n > 20 ? sum / n : std::nan("");
}

class StereoPanorama : public StereoRender {
protected:
    void SetUp() override {
        StereoRender::SetUp();
        // A red ball straight ahead at 100 units, seen by eyes 20 units apart.
        Shape(Osphere, {0, 0, 100}, {1, 0, 0}, 12);
        TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
        TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 20);
        Rd().SetBool(RENDERDATA_STEREO, true);
        Vp().SetInt32(OVRINVP_STEREO_OUTPUT, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE);
        Vp().SetInt32(OVRINVP_STEREO_ARRANGEMENT, OVRINVP_STEREO_ARRANGEMENT_WIDTH);
    }
    static constexpr int eyeWidth = 256, height = 128;
};

TEST_F(StereoPanorama, EyesSeeANearBallWithCrossedDisparityAndNoneAtConvergence) {
    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0); // parallel eyes
    const host::RenderOutcome parallel = Render(2 * eyeWidth, height);
    ASSERT_EQ(parallel.passes, 2);
    const double left = SphereColumn(parallel.lastFrame, 0, eyeWidth);
    const double right = SphereColumn(parallel.lastFrame, eyeWidth, 2 * eyeWidth);
    // The left eye sits to the left, so it sees the ball further right: each eye's ray to the
    // ball's centre is tangent to the eye circle of radius 10, 2 · asin(10 / 100) = 11.5° of
    // disparity, 8.1 columns at 255 columns per turn (first to last pixel centre).
    EXPECT_NEAR(left - right, 8.1, 0.5);
    EXPECT_NEAR((left + right) / 2, eyeWidth / 2.0 - 0.5, 0.5); // straight ahead

    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 1);
    TagData().SetFloat(OVRINTAG_STEREO_CONVERGENCE, 100);
    const host::RenderOutcome converged = Render(2 * eyeWidth, height);
    EXPECT_NEAR(SphereColumn(converged.lastFrame, 0, eyeWidth) -
                    SphereColumn(converged.lastFrame, eyeWidth, 2 * eyeWidth),
                0, 0.25);
}

TEST_F(StereoPanorama, SwappedEyesPutTheRightEyeOnTheLeft) {
    const host::ImagePixels normal = Render(2 * eyeWidth, height).lastFrame;
    Vp().SetBool(OVRINVP_STEREO_SWAP, true);
    const host::ImagePixels swapped = Render(2 * eyeWidth, height).lastFrame;
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < eyeWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                mismatches +=
                    std::fabs(Px(swapped, x, y)[c] - Px(normal, x + eyeWidth, y)[c]) > 1e-4f;
                mismatches +=
                    std::fabs(Px(swapped, x + eyeWidth, y)[c] - Px(normal, x, y)[c]) > 1e-4f;
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(SphereColumn(swapped, eyeWidth, 2 * eyeWidth), SphereColumn(swapped, 0, eyeWidth));
}

TEST_F(StereoPanorama, SingleChannelRendersTheChosenEyeAlone) {
    const host::ImagePixels pair = Render(2 * eyeWidth, height).lastFrame;
    Vp().SetInt32(OVRINVP_STEREO_OUTPUT, OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL);
    for (Int32 channel : {OVRINVP_STEREO_CHANNEL_LEFT, OVRINVP_STEREO_CHANNEL_RIGHT}) {
        SCOPED_TRACE(channel);
        Vp().SetInt32(OVRINVP_STEREO_CHANNEL, channel);
        const host::RenderOutcome one = Render(eyeWidth, height);
        EXPECT_EQ(one.passes, 1);
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < eyeWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    mismatches += std::fabs(Px(one.lastFrame, x, y)[c] -
                                            Px(pair, x + channel * eyeWidth, y)[c]) > 1e-4f;
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(StereoPanorama, StereoSwitchesAlphaOffAndSaysSo) {
    Rd().SetBool(RENDERDATA_ALPHACHANNEL, true);
    Vp().SetInt32(OVRINVP_STEREO_OUTPUT, OVRINVP_STEREO_OUTPUT_ANAGLYPH);
    host::ConsoleCapture console;
    const host::RenderOutcome out = Render(64, 32);
    const Lines lines = console.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "--- Ovrin360Cam: Alpha channel disabled for Stereoscopic render"),
              lines.end());
    // The merged frame is opaque, and the document keeps its own setting.
    for (size_t i = 3; i < out.lastFrame.rgba.size(); i += 4)
        ASSERT_EQ(out.lastFrame.rgba[i], 1.0f);
    EXPECT_TRUE(Rd().GetBool(RENDERDATA_ALPHACHANNEL));
}

// A lens of its own that asks for two cameras, looks up in the first pass and casts no rays in
// the second, and declines every merge.
class DecliningLens : public VideoPostData {
public:
    static NodeData* Alloc() { return new DecliningLens(); }
    Int32 GetRenderInfo(BaseVideoPost*) override { return VIDEOPOSTINFO_CUSTOMLENS; }
    RENDERRESULT Execute(BaseVideoPost*, VideoPostStruct* vps) override {
        if (vps->vp == VIDEOPOSTCALL_RENDER && vps->open)
            pass = vps->pass;
        return RENDERRESULT_OK;
    }
    void CreateRay(Ray* ray, Float, Float) override {
        ray->p = Vector(0, 0, 0);
        ray->v = pass == 0 ? Vector(0, 1, 0) : Vector(0, 0, 0);
        hits[pass] = true;
    }
    Int32 StereoGetCameraCountRenderer(BaseVideoPost*, BaseDocument*, RenderData*) override {
        return 2;
    }
    Int32 pass = 0;
    bool hits[2] = {false, false};
};

TEST_F(StereoRender, ADeclinedMergeLeavesTheFirstPassAndSaysSo) {
    constexpr Int32 declining = 1099001;
    static const bool registered =
        RegisterVideoPostPlugin(declining, "Declining lens", 0, DecliningLens::Alloc, "", 0, 0);
    ASSERT_TRUE(registered);
    BaseVideoPost* vp = BaseVideoPost::Alloc(declining);
    ASSERT_NE(vp, nullptr);
    rd->InsertVideoPost(vp); // first: its lens is the render's
    Rd().SetBool(RENDERDATA_STEREO, true);
    host::ConsoleCapture console;
    const host::RenderOutcome out = Render(8, 4);
    EXPECT_EQ(out.passes, 2);
    auto* lens = vp->GetNodeData<DecliningLens>();
    EXPECT_TRUE(lens->hits[0]);
    EXPECT_TRUE(lens->hits[1]);
    const Lines lines = console.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "The render effect did not merge the 2 passes; the frame shows the "
                        "first pass"),
              lines.end());
    // The sky straight up, not the second pass's empty picture.
    ASSERT_EQ(out.lastFrame.width, 8);
    EXPECT_GT(Px(out.lastFrame, 3, 2)[2], 0.1f);
}

} // namespace
