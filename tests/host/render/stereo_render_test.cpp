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

// The rays of a stereo render as the host casts them, from the tag's settings: each eye sits half
// the separation from the camera centre, turned by the stereo axis with the ray.
class StereoRays : public StereoRender {
protected:
    void SetUp() override {
        StereoRender::SetUp();
        // At (10, 20, 30), turned to look along world +X: its right is world −Z.
        camera->SetRelPos(Vector(10, 20, 30));
        camera->SetRelRot(Vector(PI05, 0, 0));
        TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 6.5);
        TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
        Rd().SetBool(RENDERDATA_STEREO, true);
        Rd().SetFloat(RENDERDATA_WIDTH, 65);
        Rd().SetFloat(RENDERDATA_HEIGHT, 33);
    }
    // The camera-local eye offset and direction of pixel (x, y) in pass `eye`.
    void Eye(Float x, Float y, Int32 eye, Vector64& offset, Vector64& dir) {
        std::vector<host::CastRay> rays;
        std::string error;
        ASSERT_TRUE(host::CastDocumentRays(doc, {{x, y}}, eye, rays, error)) << error;
        ASSERT_EQ(rays.size(), 1u);
        const Matrix64 m = camera->GetMg();
        const Vector64 d = rays[0].origin - m.offset;
        offset = Vector64(Dot(d, m.axisX), Dot(d, m.axisY), Dot(d, m.axisZ));
        const Vector64& v = rays[0].direction;
        dir = Vector64(Dot(v, m.axisX), Dot(v, m.axisY), Dot(v, m.axisZ));
    }
};

// Axis 1 on a panorama: along the whole middle row the eyes stand opposite each other, half the
// separation out, exactly across the ray's heading, the right eye on the ray's right.
TEST_F(StereoRays, PanoramaEyesStandAcrossEveryRaysHeading) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
    TagData().SetInt32(OVRINTAG_STEREO_AXIS, 1);
    int checked = 0;
    for (Float x = 0; x <= 64; x += 4) {
        SCOPED_TRACE(testing::Message() << "column " << x);
        Vector64 left, right, dirLeft, dirRight;
        Eye(x, 16, 0, left, dirLeft);
        Eye(x, 16, 1, right, dirRight);
        const Vector64 heading = Vector64(dirRight.x, 0, dirRight.z).GetNormalized();
        // The ray's right: heading turned a quarter turn about +Y (left-handed, y up).
        const Vector64 rightOfRay(heading.z, 0, -heading.x);
        EXPECT_NEAR((right - rightOfRay * 3.25).GetLength(), 0, 1e-9);
        EXPECT_NEAR((left + rightOfRay * 3.25).GetLength(), 0, 1e-9);
        EXPECT_NEAR((dirLeft - dirRight).GetLength(), 0, 1e-12); // parallel eyes
        ++checked;
    }
    EXPECT_EQ(checked, 17);
}

// The eye examples of the other axis modes and of the fulldome's up axis, pixel by pixel: the
// right eye of a 6.5-unit pair, camera-local.
TEST_F(StereoRays, AxisModesTurnTheEyeAsTheirRuleSays) {
    struct Case {
        const char* name;
        Int32 projection, domeAxis, stereoAxis;
        Float x, y;
        Vector64 eye, dir;
    } cases[] = {
        {"axis 1, ray along +X",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         1,
         48,
         16,
         {0, 0, -3.25},
         {1, 0, 0}},
        {"axis 1, ray along −Z",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         1,
         0,
         16,
         {-3.25, 0, 0},
         {0, 0, -1}},
        {"axis 2, ray along −Z: not turned",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         2,
         0,
         16,
         {3.25, 0, 0},
         {0, 0, -1}},
        {"axis 2, ray along +X",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         2,
         48,
         16,
         {0, 0, -3.25},
         {1, 0, 0}},
        {"axis 3, ray along +X: about the view axis",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         3,
         48,
         16,
         {0, 3.25, 0},
         {1, 0, 0}},
        {"axis 0: the eye camera",
         OVRINTAG_PROJECTION_PANORAMA,
         0,
         0,
         48,
         16,
         {3.25, 0, 0},
         {1, 0, 0}},
        // A fulldome's zenith is the view axis: its eyes turn about it. The dome's right edge
        // looks along +X; the right eye then stands on the camera's +Y side, across the ray and
        // the zenith (as the eye of a ray along +X turned about y stands on −Z).
        {"fulldome, zenith",
         OVRINTAG_PROJECTION_DOME,
         OVRINTAG_DOME_AXIS_UP,
         1,
         32,
         16,
         {3.25, 0, 0},
         {0, 0, 1}},
        {"fulldome, right edge",
         OVRINTAG_PROJECTION_DOME,
         OVRINTAG_DOME_AXIS_UP,
         1,
         64,
         16,
         {0, 3.25, 0},
         {1, 0, 0}},
        {"fisheye, right edge: about the up axis",
         OVRINTAG_PROJECTION_DOME,
         OVRINTAG_DOME_AXIS_FORWARD,
         1,
         64,
         16,
         {0, 0, -3.25},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagData().SetInt32(OVRINTAG_PROJECTION, c.projection);
        TagData().SetInt32(OVRINTAG_DOME_AXIS, c.domeAxis);
        TagData().SetInt32(OVRINTAG_STEREO_AXIS, c.stereoAxis);
        TagData().SetFloat(OVRINTAG_DOME_FOV, PI);
        Vector64 eye, dir;
        Eye(c.x, c.y, 1, eye, dir);
        EXPECT_NEAR((eye - c.eye).GetLength(), 0, 1e-9) << eye.x << ", " << eye.y << ", " << eye.z;
        EXPECT_NEAR((dir.GetNormalized() - c.dir).GetLength(), 0, 1e-9);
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

// A ball at each longitude in turn (0° ahead, 90° to the right, 150° behind on the right, −120°
// behind on the left): every eye pair of an omni-directional render sees it with the same crossed
// disparity. Fixed eyes would see none at 90° and a reversed one behind.
TEST_F(StereoPanorama, DisparityKeepsItsSignAllAroundTheCamera) {
    TagData().SetInt32(OVRINTAG_STEREO_AXIS, 1);
    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
    BaseObject* ball = doc->GetFirstObject();
    while (ball && ball->GetType() != Osphere)
        ball = ball->GetNext();
    ASSERT_NE(ball, nullptr);
    int checked = 0;
    for (Float degrees : {0.0, 90.0, 150.0, -120.0}) {
        SCOPED_TRACE(testing::Message() << "ball at " << degrees << "°");
        const Float a = degrees * PI / 180.0;
        ball->SetRelPos(Vector(100 * std::sin(a), 0, 100 * std::cos(a)));
        const host::RenderOutcome out = Render(2 * eyeWidth, height);
        const double left = SphereColumn(out.lastFrame, 0, eyeWidth);
        const double right = SphereColumn(out.lastFrame, eyeWidth, 2 * eyeWidth);
        // As straight ahead (see above): 8.1 columns, the left eye's image further right.
        EXPECT_NEAR(left - right, 8.1, 0.5);
        // Seen where the ball is: column (0.5 + longitude/360°) · 255.
        EXPECT_NEAR((left + right) / 2, (0.5 + degrees / 360.0) * (eyeWidth - 1), 0.5);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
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

// The renderer evaluates the scene before each frame: the tag puts the camera in stereo mode.
TEST_F(StereoRender, AStereoRenderPutsTheCameraInStereoMode) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    Rd().SetBool(RENDERDATA_STEREO, true);
    camera->GetDataInstance()->SetInt32(CAMERA_STEREO_MODE, 0);
    Render(8, 8);
    EXPECT_EQ(camera->GetDataInstance()->GetInt32(CAMERA_STEREO_MODE), 1);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_STEREO_ASPECT), 1.0); // anaglyph: merged, square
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
