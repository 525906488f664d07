/*
 * Checks the mono lens of Ovrin360CamVP for the dome, panorama, cylinder and cubemap projections
 * by casting rays for pixels or normalised positions and comparing their directions and origins
 * with the expected geometry. Setup must run first: it fills the lens from the tag with
 * PrepareLens, attaches the camera, turns the lens on and prepares a pass over the whole image.
 * Cast prepares the pass again before each ray, so lens members a test changes by hand take
 * effect. Dir uses the position overload of CreateRay, which returns a camera-space direction and
 * may rewrite the position it is given.
 */
#include "Ovrin360CamVP.h"
#include "OvrinTag/otag_ids.h"
#include "ovrin/ovrin_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests expect this tiny value where an exact zero might be expected, such as the z of the
// dome's horizon ray and the y of cube face 5's centre; EXPECT_EQ compares it bit for bit, so a
// change in the lens arithmetic shows here first.
constexpr Float leak = 6.123233995736766e-17;
constexpr Float tol = 1e-14; // "up to floating-point error"

// Each component is compared on its own, so the tolerance bounds every axis separately rather than
// the distance between the vectors.
void expectVecNear(const Vector64& a, const Vector64& b, Float t = tol) {
    EXPECT_NEAR(a.x, b.x, t);
    EXPECT_NEAR(a.y, b.y, t);
    EXPECT_NEAR(a.z, b.z, t);
}

// The order of these values indexes codes and fovKeys in Setup, so a new projection must be added
// at the same place in all three.
enum class Projection { Dome, Panorama, Cylinder, Cube };

// A mono lens over a W × H image, camera at the origin looking along +Z, prepared from a tag's
// settings. The direction-law tests then turn single lens members by hand.
class LensTest : public testing::Test {
protected:
    void Setup(Projection p, Int32 w, Int32 h, Float fov) {
        static constexpr Int32 codes[] = {OVRINTAG_PROJECTION_DOME, OVRINTAG_PROJECTION_PANORAMA,
                                          OVRINTAG_PROJECTION_CYLINDRICAL,
                                          OVRINTAG_PROJECTION_CUBEMAP};
        static constexpr Int32 fovKeys[] = {OVRINTAG_DOME_FOV, OVRINTAG_PANORAMA_HFOV,
                                            OVRINTAG_CYLINDER_FOV, OVRINTAG_DOME_FOV};
        // For example, Projection::Cylinder is 2, which picks OVRINTAG_PROJECTION_CYLINDRICAL and
        // OVRINTAG_CYLINDER_FOV; the cubemap borrows the dome's field-of-view key.
        tag.SetInt32(OVRINTAG_PROJECTION, codes[int(p)]);
        tag.SetFloat(fovKeys[int(p)], fov);
        // The full latitude range is set on every call, so v from 0 to 1 runs from +90° down to
        // −90° unless a test narrows it.
        tag.SetFloat(OVRINTAG_PANORAMA_LAT_MIN, -PI05);
        tag.SetFloat(OVRINTAG_PANORAMA_LAT_MAX, PI05);
        PrepareLens(vp.lens, tag, BaseContainer(), false);
        if (p == Projection::Cube)
            vp.lens.fieldOfView = fov; // a cubemap keeps its field of view
        vp.lens.camera = &camera;
        vp.lens.lensActive = 1;
        ASSERT_TRUE(SetArea(WholeImageArea(w, h)));
    }
    // The pass's area, with the current face and eye views.
    Bool SetArea(const Area& area) {
        // The pass reuses the face and eye cells already on the lens, so rotations, flips and
        // channels a test set by hand survive a new area.
        const ViewCell face = vp.lens.currentFace, eye = vp.lens.currentEye;
        return PrepareLensPass(vp.lens, face, eye, area, camera.GetMg());
    }
    // A ray of the pass as prepared for the lens members as they are now.
    Ray Cast(Float x, Float y) {
        // The result is ignored: when the pass fails, as for a one-pixel-wide area, the ray still
        // comes from CreateRay and the tests expect it to be a no-sample.
        SetArea(vp.lens.renderArea);
        Ray r;
        vp.CreateRay(&r, x, y);
        return r;
    }
    // Direction of a normalised position, in camera space.
    Vector64 Dir(Float u, Float v) {
        // z stays 0; p is passed so that any remapping CreateRay writes into the position can be
        // read back by the caller.
        Vector64 p(u, v, 0);
        return vp.CreateRay(p);
    }

    Ovrin360CamVP vp;
    CameraObject camera;
    BaseContainer tag;
};

TEST_F(LensTest, DomeCentreRimAndCorners) {
    Setup(Projection::Dome, 101, 101, PI);
    const Ray centre = Cast(50, 50);
    EXPECT_EQ(centre.v, Vector64(0, 0, 1));
    EXPECT_EQ(centre.p, Vector64(0, 0, 0));
    EXPECT_EQ(Cast(100, 50).v, Vector64(1, 0, leak)); // middle of the right edge: the horizon
    EXPECT_TRUE(IsNoSample(Cast(0, 0)));              // a corner has no ray...
    vp.lens.domeMaskMode = 2;
    const Ray corner = Cast(0, 0); // ...unless rays go outside the circle
    EXPECT_FALSE(corner.v.IsZero());
    // The corner lies at radius √2 and the angle from the view axis grows as half the field of
    // view times the radius, so it is (π/2)·√2.
    EXPECT_NEAR(std::acos(corner.v.z), PI * std::sqrt(2.0) / 2, tol);
}

TEST_F(LensTest, DomeAngleFromViewAxisGrowsWithRadius) {
    Setup(Projection::Dome, 64, 64, 1.6 * PI);
    int checked = 0;
    for (Float y = 0; y < 64; y += 3.5) {
        for (Float x = 0; x < 64; x += 3.5) {
            // Pixel 0 maps to −1 and pixel 63 to +1, with b flipped so the top row is +1; for
            // example (63, 31.5) gives a = 1, b = 0, r = 1 and an expected angle of 0.8π.
            const Float a = 2 * x / 63 - 1, b = 1 - 2 * y / 63, r = std::hypot(a, b);
            const Ray ray = Cast(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            // The 0.01 margin keeps pixels on the rim itself from being judged as outside the
            // circle.
            if (r > 1.01) {
                EXPECT_TRUE(IsNoSample(ray));
                continue;
            }
            EXPECT_NEAR(std::atan2(std::hypot(ray.v.x, ray.v.y), ray.v.z), 0.8 * PI * r, 1e-13);
            ++checked;
        }
    }
    // The step of 3.5 gives 19 columns and 19 rows, 361 pixels, and those inside the circle number
    // more than 200.
    EXPECT_GT(checked, 200);
}

TEST_F(LensTest, PanoramaLooksAroundTheWholeSphere) {
    // With 101 columns, pixel 50 is u = 0.5 (longitude 0, forward) and pixel 75 is u = 0.75 (+90°,
    // the camera's right); both edge columns are ±180°.
    Setup(Projection::Panorama, 101, 51, PI2);
    struct Case {
        Float x, y;
        Vector64 dir;
    } cases[] = {
        {50, 25, {0, 0, 1}},                        // centre: forward
        {75, 25, {1, 0, 0}},                        // three quarters: right
        {25, 25, {-1, 0, 0}},  {50, 0, {0, 1, 0}},  // top row: straight up
        {50, 50, {0, -1, 0}},  {0, 25, {0, 0, -1}}, // both edges look backwards
        {100, 25, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        expectVecNear(Cast(c.x, c.y).v, c.dir);
    }
}

TEST_F(LensTest, PanoramaLongitudeAndLatitudeAreLinear) {
    for (bool partial : {false, true}) {
        Setup(Projection::Panorama, 80, 40, partial ? 0.6 * PI2 : PI2);
        if (partial) {
            tag.SetBool(OVRINTAG_PANORAMA_PARTIAL, true);
            tag.SetFloat(OVRINTAG_PANORAMA_LAT_MIN, -0.3);
            tag.SetFloat(OVRINTAG_PANORAMA_LAT_MAX, 1.1);
            // The partial tag takes effect only by preparing the lens again after Setup has
            // already prepared it from the full-turn settings.
            PrepareLens(vp.lens, tag, BaseContainer(), false);
        }
        // longitudeStart and longitudeEnd are fractions of a turn, with 0.5 facing forward; a
        // start of 0 and an end of 1 give −π to π.
        const Float lonStart = PI2 * (vp.lens.longitudeStart - 0.5),
                    lonEnd = PI2 * (vp.lens.longitudeEnd - 0.5);
        const Float latStart = partial ? -0.3 : -PI05, latEnd = partial ? 1.1 : PI05;
        int checked = 0;
        // Indices start at 1 and stop before the edges, so atan2 never meets the ±π seam and asin
        // never meets the poles.
        for (int j = 1; j < 10; ++j) {
            for (int i = 1; i < 20; ++i) {
                const Float u = i / 20.0, v = j / 10.0;
                const Vector64 d = Dir(u, v);
                SCOPED_TRACE(testing::Message()
                             << "partial " << partial << " u " << u << " v " << v);
                EXPECT_NEAR(d.GetLength(), 1.0, tol);
                EXPECT_NEAR(std::atan2(d.x, d.z), lonStart + u * (lonEnd - lonStart), 1e-13);
                // v = 0 is the top of the image, so latitude runs from latEnd down to latStart.
                EXPECT_NEAR(std::asin(d.y), latEnd + v * (latStart - latEnd), 1e-13);
                ++checked;
            }
        }
        // 19 columns times 9 rows give 171 samples.
        EXPECT_EQ(checked, 171);
    }
}

TEST_F(LensTest, PartialPanoramaOfHalfATurn) {
    Setup(Projection::Panorama, 101, 51, PI);
    vp.lens.partialPanorama = true;
    // A field of view of π is half a turn centred on forward, so it spans 0.25 to 0.75.
    EXPECT_EQ(vp.lens.longitudeStart, 0.25);
    EXPECT_EQ(vp.lens.longitudeEnd, 0.75);
    Vector64 left(0, 0.5, 0), right(1, 0.5, 0);
    // u = 0 is remapped to 0.25, longitude −π/2, which points left.
    expectVecNear(vp.CreateRay(left), {-1, 0, 0});
    EXPECT_EQ(left.x, 0.25); // the remapped longitude stays in the position
    expectVecNear(vp.CreateRay(right), {1, 0, 0});
    EXPECT_EQ(right.x, 0.75);
}

TEST_F(LensTest, CylinderRaysAreHorizontalFromABandOfOrigins) {
    Setup(Projection::Cylinder, 90, 31, PI2);
    vp.lens.cylinderHeight = 100;
    // Row 0 starts at +50, row 15 at 0 and row 30 at −50; the middle column 44.5 is (90 − 1) / 2
    // and looks straight ahead.
    for (Float y : {0.0, 15.0, 30.0}) {
        for (Float x : {0.0, 22.5, 45.0, 89.0}) {
            const Ray r = Cast(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_NEAR(r.v.y, 0.0, tol);
            EXPECT_NEAR(r.v.GetLength(), 1.0, tol);
            // The top row starts 50 units above the camera, the bottom row 50 below.
            EXPECT_EQ(r.p, Vector64(0, 50.0 - 100.0 * y / 30.0, 0));
        }
    }
    expectVecNear(Cast(44.5, 15).v, {0, 0, 1});
}

TEST_F(LensTest, VerticalCylinderSweepsTheYzPlane) {
    Setup(Projection::Cylinder, 31, 90, PI2);
    vp.lens.cylinderVertical = true;
    vp.lens.cylinderHeight = 10;
    // In the vertical cylinder the roles swap: rows sweep the angle within the yz plane and
    // columns place the origin along x, from −5 at column 0 to +5 at column 30.
    for (Float y : {0.0, 20.0, 44.5, 70.0}) {
        for (Float x : {0.0, 15.0, 30.0}) {
            const Ray r = Cast(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_NEAR(r.v.x, 0.0, tol);
            EXPECT_NEAR(r.p.x, -5.0 + 10.0 * x / 30.0, tol);
            EXPECT_EQ(r.p.y, 0.0);
        }
    }
    expectVecNear(Cast(15, 44.5).v, {0, 0, 1});
}

TEST_F(LensTest, CubeFacesPointAlongTheirAxes) {
    Setup(Projection::Cube, 64, 64, PI05);
    // Face channels 0 to 5 point along −X, +X, −Y, +Y, −Z and +Z.
    const Vector64 centres[] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    for (Int32 f = 0; f < 6; ++f) {
        vp.lens.currentFace.channel = f;
        expectVecNear(Dir(0.5, 0.5), centres[f]);
        // Every direction of the face lies within its 90° pyramid.
        int checked = 0;
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                const Vector64 d = Dir(i / 8.0, j / 8.0);
                SCOPED_TRACE(testing::Message()
                             << "face " << f << " u " << i / 8.0 << " v " << j / 8.0);
                EXPECT_NEAR(d.GetLength(), 1.0, tol);
                const Float along = Dot(d, centres[f]);
                // The farthest a direction can lean from its face axis is the cube corner, where
                // the cosine is 1/√3; the checks below keep every off-axis component no larger
                // than the on-axis one.
                EXPECT_GE(along, 1.0 / std::sqrt(3.0) - tol);
                const Vector64 across = d - centres[f] * along;
                EXPECT_LE(std::fabs(across.x), along + tol);
                EXPECT_LE(std::fabs(across.y), along + tol);
                EXPECT_LE(std::fabs(across.z), along + tol);
                ++checked;
            }
        }
        EXPECT_EQ(checked, 81);
    }
    vp.lens.currentFace.channel = 5;
    EXPECT_EQ(Dir(0.5, 0.5), Vector64(0, -leak, 1));
    vp.lens.currentFace.channel = 3;
    expectVecNear(Dir(0.5, 0), Vector64(0, 1, -1) / std::sqrt(2.0)); // up face, top edge
    // Channels outside 0 to 5 give no direction, and a negative channel makes Cast return a
    // no-sample.
    vp.lens.currentFace.channel = 6;
    EXPECT_TRUE(Dir(0.5, 0.5).IsZero());
    vp.lens.currentFace.channel = -1;
    EXPECT_TRUE(IsNoSample(Cast(10, 10)));
}

TEST_F(LensTest, CubeFaceTableEdges) {
    Setup(Projection::Cube, 64, 64, PI05);
    // The third column of the face table at the corner (u, v) = (0, 0), normalised.
    const Vector64 corners[] = {{-1, 1, -1}, {1, 1, 1},  {-1, -1, 1},
                                {-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}};
    // The corners pin down which way each face's u and v axes run, which the centre directions
    // alone do not.
    for (Int32 f = 0; f < 6; ++f) {
        vp.lens.currentFace.channel = f;
        expectVecNear(Dir(0, 0), corners[f] / std::sqrt(3.0));
    }
}

TEST_F(LensTest, OverscanToleratesTenPixels) {
    Setup(Projection::Panorama, 100, 50, PI2);
    const Float px = vp.lens.pixelSize.x, py = vp.lens.pixelSize.y;
    // The pixel size is computed in single precision, hence the comparison with 1.0f / 100.0f
    // rather than 0.01.
    EXPECT_EQ(px, Float(1.0f / 100.0f));
    EXPECT_FALSE(Dir(-5 * px, 0.5).IsZero());
    EXPECT_TRUE(Dir(-11 * px, 0.5).IsZero());
    EXPECT_FALSE(Dir(1 + 9 * px, 0.5).IsZero());
    EXPECT_TRUE(Dir(1 + 11 * px, 0.5).IsZero());
    EXPECT_TRUE(Dir(0.5, -11 * py).IsZero());
    EXPECT_TRUE(Dir(0.5, 1 + 11 * py).IsZero());
    // A position out of range by more than the tolerance is left as it was, with no remapping
    // written back.
    Vector64 untouched(-11 * px, 0.3, 0);
    vp.CreateRay(untouched);
    EXPECT_EQ(untouched, Vector64(-11 * px, 0.3, 0));
}

TEST_F(LensTest, EyeShiftMovesEachEyeHalfTheShiftAndWraps) {
    Setup(Projection::Panorama, 100, 50, PI2);
    vp.lens.stereoActive = true;
    vp.lens.eyeShiftPixels = 4;
    const Float px = vp.lens.pixelSize.x;
    struct Case {
        Int32 channel;
        Float u, expected;
    } cases[] = {
        {0, 0.5, 0.5 - 2 * px},
        {1, 0.5, 0.5 + 2 * px},
        {0, px, px - 2 * px + 1.0},       // wraps round the left edge
        {1, 1 - px, 1 - px + 2 * px - 1}, // and round the right edge
    };
    for (const Case& c : cases) {
        vp.lens.currentEye.channel = c.channel;
        Vector64 p(c.u, 0.5, 0);
        vp.CreateRay(p);
        EXPECT_DOUBLE_EQ(p.x, c.expected) << "channel " << c.channel << " u " << c.u;
    }
    vp.lens.stereoActive = false; // mono ignores the shift
    Vector64 p(0.5, 0.5, 0);
    vp.CreateRay(p);
    EXPECT_EQ(p.x, 0.5);
}

TEST_F(LensTest, OrientationStagesFlipThenRotate) {
    Setup(Projection::Dome, 64, 64, PI);
    struct Case {
        Int32 rotation;
        Bool flipX, flipY;
        Vector64 expected;
    } cases[] = {
        {0, false, false, {0.2, 0.7, 0}},   {90, false, false, {0.7, 0.8, 0}},
        {180, false, false, {0.8, 0.3, 0}}, {270, false, false, {0.3, 0.2, 0}},
        {45, false, false, {0.2, 0.7, 0}}, // not a quarter turn: acts as 0
        {0, true, false, {0.8, 0.7, 0}},    {0, false, true, {0.2, 0.3, 0}},
        {90, true, true, {0.3, 0.2, 0}},
    };
    for (bool eyeStage : {false, true}) {
        for (const Case& c : cases) {
            ViewCell& stage = eyeStage ? vp.lens.currentEye : vp.lens.currentFace;
            stage.rotation = c.rotation;
            stage.flipX = c.flipX;
            stage.flipY = c.flipY;
            Vector64 p(0.2, 0.7, 0);
            vp.CreateRay(p);
            SCOPED_TRACE(testing::Message() << (eyeStage ? "eye" : "face") << " rotation "
                                            << c.rotation << " flips " << c.flipX << c.flipY);
            expectVecNear(p, c.expected, 1e-15);
            // Resetting the stage to a default ViewCell keeps each case from inheriting the
            // previous one's rotation and flips.
            stage = ViewCell();
        }
    }
    // Face stage first, then the eye stage: two quarter turns make a half turn.
    vp.lens.currentFace.rotation = 90;
    vp.lens.currentEye.rotation = 90;
    Vector64 p(0.2, 0.7, 0);
    vp.CreateRay(p);
    expectVecNear(p, {0.8, 0.3, 0}, 1e-15);
}

TEST_F(LensTest, MonoRaysFollowTheCameraMatrix) {
    Setup(Projection::Cylinder, 90, 31, PI2);
    vp.lens.cylinderHeight = 100;
    // Camera at (10, 20, 30) turned to look along world +X, its up axis world +Y.
    camera.SetMg(Matrix64({10, 20, 30}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
    const Ray top = Cast(44.5, 0);
    expectVecNear(top.v, {1, 0, 0});
    EXPECT_EQ(top.p, Vector64(10, 70, 30));
}

TEST_F(LensTest, InactiveLensLeavesTheRayAlone) {
    Setup(Projection::Dome, 64, 64, PI);
    vp.lens.lensActive = 0;
    Ray r;
    r.p = Vector64(1, 2, 3);
    r.v = Vector64(4, 5, 6);
    r.ior = 1.33;
    vp.CreateRay(&r, 10, 10);
    EXPECT_EQ(r.p, Vector64(1, 2, 3));
    EXPECT_EQ(r.v, Vector64(4, 5, 6));
    vp.lens.lensActive = 1;
    // Pixel (0, 0) is a corner outside the dome's circle, so the active lens marks it as a
    // no-sample.
    vp.CreateRay(&r, 0, 0); // no ray: origin and direction zeroed, the rest kept
    EXPECT_TRUE(IsNoSample(r));
    EXPECT_EQ(r.ior, 1.33);
}

TEST_F(LensTest, NoProjectionAndTinyAreasGiveNoRays) {
    Setup(Projection::Dome, 64, 64, PI);
    vp.lens.isFulldome = 0;
    EXPECT_TRUE(IsNoSample(Cast(32, 32)));
    vp.lens.isFulldome = 1;
    // Areas one pixel wide or high, or empty, are rejected, and the ray cast afterwards must be a
    // no-sample without NaN; 2 × 2 is the smallest area the test accepts.
    for (const auto& [w, h] :
         {std::pair{1, 64}, std::pair{64, 1}, std::pair{1, 1}, std::pair{0, 0}}) {
        EXPECT_FALSE(SetArea(WholeImageArea(w, h))) << w << "x" << h;
        const Ray r = Cast(0, 0);
        EXPECT_TRUE(IsNoSample(r)) << w << "x" << h;
        EXPECT_FALSE(std::isnan(r.v.x));
    }
    EXPECT_TRUE(SetArea(WholeImageArea(2, 2)));
    EXPECT_FALSE(IsNoSample(Cast(0.5, 0.5)));
}

TEST_F(LensTest, RenderAreaOffsetMapsFirstAndLastPixel) {
    Setup(Projection::Panorama, 10, 10, PI2);
    Area pass;
    // The pass spans 100 to 200 in x and 50 to 100 in y, so column 150 is u = 0.5, row 50 is the
    // top row looking straight up, and column 100 is the left edge looking backwards.
    pass.Set({100, 50, 0}, {200, 100, 0});
    ASSERT_TRUE(SetArea(pass));
    expectVecNear(Cast(150, 75).v, {0, 0, 1});
    expectVecNear(Cast(150, 50).v, {0, 1, 0});
    expectVecNear(Cast(100, 75).v, {0, 0, -1});
}

} // namespace
