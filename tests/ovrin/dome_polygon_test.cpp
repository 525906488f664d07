/*
 * Tests OvrinDomePolygon, which builds a wireframe (lines, two points per segment) and a shaded
 * mesh (quadPoints with parallel quadColors and quadNormals, four entries per quad) for a sphere
 * section or a cylinder, then draws both through a BaseDraw. steps(start, end, step) yields the
 * start, the grid values between and the end, or nothing for an unusable range. makeSphere and
 * makeCylinder record their numbers and skip the rebuild when called again with the same ones;
 * degenerate input leaves built set and every list empty. drawWire and drawMesh issue one line per
 * segment and one polygon per quad, in the drawing state the caller set.
 */
#include "ovrin/ovrin_dome_polygon.h"

#include "c4d_basedraw.h"
#include "view_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The mesh step, a hair under 10° (about 0.17453292385 against 0.17453292520 for exactly 10°).
constexpr Float h = OvrinDomePolygon::meshStep;
constexpr Float deg = PI / 180.0;
const Vector yellow{1, 1, 0};
const Vector blue{0, 0, 1};

// Each segment occupies two consecutive entries of lines.
size_t segmentCount(const OvrinDomePolygon& mesh) {
    return mesh.lines.size() / 2;
}
// Each quad occupies four consecutive entries of quadPoints.
size_t quadCount(const OvrinDomePolygon& mesh) {
    return mesh.quadPoints.size() / 4;
}

// Longitude of a point of the mesh, in degrees, compared to an expected one modulo a turn.
Float longitudeOffsetDegrees(const Vector& p, Float expectedDegrees) {
    // atan2 gives a value in (−180°, 180°]; remainder folds the difference into [−180°, 180°], so
    // an expected −270° matches a measured 90°.
    const Float lambda = std::atan2(p.y, p.x) / deg;
    return std::remainder(lambda - expectedDegrees, 360.0);
}

// Full turn of meridians: −270°, 8 steps of just under 45° to just under 90°, then 90° itself.
const std::vector<Float> fullTurnMeridians = {-270, -225, -180, -135, -90, -45, 0, 45, 90, 90};

// The first segments of a sphere build run along meridians: one run of perMeridian segments per
// entry of longitudes (degrees), each segment's midpoint within 1e-5° of the run's longitude.
void expectMeridians(const OvrinDomePolygon& mesh, const std::vector<Float>& longitudes,
                     size_t perMeridian) {
    // Inside a helper, a failed ASSERT only returns from the helper, so the caller's test goes on
    // running.
    ASSERT_GE(segmentCount(mesh), longitudes.size() * perMeridian);
    for (size_t k = 0; k < longitudes.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "meridian " << k);
        for (size_t s = 0; s < perMeridian; ++s) {
            // Segments are laid out meridian by meridian. For example, with 19 segments per
            // meridian, segment 3 of meridian 2 starts at point index 2·(2·19 + 3) = 82.
            const size_t i = 2 * (k * perMeridian + s);
            // A meridian's end point can sit on a pole, where x = y = 0 and atan2 carries no
            // longitude; the midpoint always has one.
            const Vector mid = (mesh.lines[i] + mesh.lines[i + 1]) * 0.5;
            EXPECT_NEAR(longitudeOffsetDegrees(mid, longitudes[k]), 0.0, 1e-5) << "segment " << s;
        }
    }
}

// Colours and normals run parallel to quadPoints, one per corner.
void expectListsConsistent(const OvrinDomePolygon& mesh) {
    EXPECT_EQ(mesh.lines.size() % 2, 0u);
    EXPECT_EQ(mesh.quadPoints.size() % 4, 0u);
    EXPECT_EQ(mesh.quadColors.size(), mesh.quadPoints.size());
    EXPECT_EQ(mesh.quadNormals.size(), mesh.quadPoints.size());
}

// A degenerate build still counts as built; only its lists are empty.
void expectEmpty(const OvrinDomePolygon& mesh) {
    EXPECT_TRUE(mesh.built);
    EXPECT_TRUE(mesh.lines.empty());
    EXPECT_TRUE(mesh.quadPoints.empty());
    EXPECT_TRUE(mesh.quadColors.empty());
    EXPECT_TRUE(mesh.quadNormals.empty());
}

TEST(OvrinDomePolygon, StepsAreSinglePrecisionDegreeMultiples) {
    // Exact comparisons: both steps sit slightly below π/4 and π/18, so any change in how they are
    // computed shows here.
    EXPECT_EQ(OvrinDomePolygon::wireStep, 0.7853981573134661);
    EXPECT_EQ(OvrinDomePolygon::meshStep, 0.1745329238474369);
}

TEST(OvrinDomePolygon, StepsFromNegativeStartAlignToMultiples) {
    // The start −1 is followed by the next multiple of h above it: −1/h ≈ −5.73 rounds up to −5,
    // giving −5h ≈ −0.873. The end 0.5 lies between 2h ≈ 0.349 and 3h ≈ 0.524, so it closes the
    // list after 2h.
    const std::vector<Float> v = OvrinDomePolygon::steps(-1.0, 0.5, h);
    const std::vector<Float> expected = {-1.0, -5 * h, -4 * h, -3 * h, -2 * h,
                                         -h,   0.0,    h,      2 * h,  0.5};
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-15) << "value " << i;
    EXPECT_EQ(v.front(), -1.0);
    EXPECT_EQ(v.back(), 0.5);
}

TEST(OvrinDomePolygon, StepsOverHalfATurnEndWithATinyStep) {
    const std::vector<Float> v = OvrinDomePolygon::steps(-PI05, PI05, h);
    ASSERT_EQ(v.size(), 20u); // −90°, 18 steps of just under 10°, then 90° itself
    EXPECT_EQ(v.front(), -PI05);
    EXPECT_EQ(v.back(), PI05);
    for (size_t i = 1; i + 1 < v.size(); ++i)
        EXPECT_NEAR(v[i], -PI05 + Float(i) * h, 1e-14) << "value " << i;
    // v[18] = −π/2 + 18h falls short of π/2 by 18 times the step's shortfall from 10°: 18 ×
    // 1.35e-9 rad ≈ 2.4e-8 rad ≈ 1.4e-6°.
    const Float lastGapDegrees = (PI05 - v[18]) / deg;
    EXPECT_GT(lastGapDegrees, 1.3e-6);
    EXPECT_LT(lastGapDegrees, 1.5e-6);
}

// A start within 0.0005 of a multiple is not realigned, and the values continue from the start by
// whole steps. Reversed, NaN, infinite or huge ranges give nothing, while equal ends give the
// single value.
TEST(OvrinDomePolygon, StepsStartCases) {
    struct Case {
        const char* what;
        Float start, end;
        std::vector<Float> expected;
    } cases[] = {
        {"positive start rounds up", 0.5, 1.0, {0.5, 3 * h, 4 * h, 5 * h, 1.0}},
        {"start on zero", 0.0, 0.4, {0.0, h, 2 * h, 0.4}},
        {"just above a multiple", 2 * h + 0.0005, 0.6, {2 * h + 0.0005, 3 * h + 0.0005, 0.6}},
        {"just below a negative multiple",
         -2 * h - 0.0005,
         -0.1,
         {-2 * h - 0.0005, -h - 0.0005, -0.1}},
        {"end before the first multiple", 0.05, 0.1, {0.05, 0.1}},
        {"equal ends", 1.0, 1.0, {1.0}},
        {"reversed", 1.0, 0.0, {}},
        {"NaN start", std::numeric_limits<Float>::quiet_NaN(), 1.0, {}},
        {"infinite end", 0.0, std::numeric_limits<Float>::infinity(), {}},
        {"huge range", -1e9, 1e9, {}},
        // The step is lost below this magnitude's spacing: finished, not looped forever.
        {"huge magnitude", 1e17, 1e17 + 16, {1e17, 1e17 + 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Float> v = OvrinDomePolygon::steps(c.start, c.end, h);
        ASSERT_EQ(v.size(), c.expected.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-15) << "value " << i;
    }
    // A zero or negative step gives an empty list.
    EXPECT_TRUE(OvrinDomePolygon::steps(0, 1, 0).empty());
    EXPECT_TRUE(OvrinDomePolygon::steps(0, 1, -h).empty());
}

TEST(OvrinDomePolygon, AddLinesSkipsRepeatedPoints) {
    OvrinDomePolygon mesh;
    // Fewer than two points add nothing. Consecutive repeats are dropped, and each remaining
    // neighbouring pair becomes a segment, so (0,0,0) (1,0,0) (1,1,0) yields two segments with
    // (1,0,0) stored twice.
    mesh.addLines({});
    mesh.addLines({{1, 2, 3}});
    EXPECT_TRUE(mesh.lines.empty());
    mesh.addLines({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(mesh.lines, (std::vector<Vector>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
}

TEST(OvrinDomePolygon, AddMeshQuadNormals) {
    OvrinDomePolygon mesh;
    // Radial normals normalise each corner, so (3,0,4)/5 = (0.6,0,0.8). With the third argument
    // true, z is dropped first: (3,0,4) gives (1,0,0) and (0,0,2) gives zero. The origin has no
    // normal either way.
    const std::array<Vector, 4> corners = {Vector{3, 0, 4}, Vector{0, 0, 2}, Vector{0, 0, 0},
                                           Vector{0, -2, 0}};
    mesh.addMeshQuad(corners, blue, false);
    mesh.addMeshQuad(corners, yellow, true);
    ASSERT_EQ(mesh.quadPoints.size(), 8u);
    const std::vector<Vector> expectedNormals = {
        {0.6, 0, 0.8}, {0, 0, 1}, {0, 0, 0}, {0, -1, 0}, // radial
        {1, 0, 0},     {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, // horizontal; straight up has none
    };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mesh.quadPoints[i], corners[i % 4]);
        EXPECT_EQ(mesh.quadColors[i], i < 4 ? blue : yellow);
        EXPECT_NEAR(mesh.quadNormals[i].x, expectedNormals[i].x, 1e-15);
        EXPECT_NEAR(mesh.quadNormals[i].y, expectedNormals[i].y, 1e-15);
        EXPECT_NEAR(mesh.quadNormals[i].z, expectedNormals[i].z, 1e-15);
    }
}

TEST(OvrinDomePolygon, FullSphere) {
    OvrinDomePolygon mesh;
    EXPECT_FALSE(mesh.built);
    // Radius 70, a full turn, pole to pole, with radial normals.
    mesh.makeSphere(70, PI2, -PI05, PI05, yellow, false);
    expectListsConsistent(mesh);
    EXPECT_TRUE(mesh.built);
    // 10 meridians of 19 segments and no rims at the poles.
    EXPECT_EQ(segmentCount(mesh), 190u);
    expectMeridians(mesh, fullTurnMeridians, 19);
    EXPECT_EQ(quadCount(mesh), 703u); // 19 latitude bands × 37 longitude cells
    for (size_t i = 0; i < mesh.quadPoints.size(); ++i) {
        SCOPED_TRACE(i);
        // Every corner lies on the sphere, and every normal is of unit length.
        EXPECT_NEAR(mesh.quadPoints[i].GetLength(), 70.0, 1e-12);
        EXPECT_NEAR(mesh.quadNormals[i].GetLength(), 1.0, 1e-15);
        EXPECT_EQ(mesh.quadColors[i], yellow);
    }
}

TEST(OvrinDomePolygon, DomeCapHasItsLowerRimOnly) {
    OvrinDomePolygon mesh;
    // The upper hemisphere only, from the equator to the north pole, with flat normals asked for.
    mesh.makeSphere(70, PI2, 0, PI05, yellow, true);
    expectListsConsistent(mesh);
    EXPECT_TRUE(mesh.flatNormals);
    // Latitudes 0 to 90° give 10 segments per meridian over 10 meridians; the 37 equator segments
    // follow.
    ASSERT_EQ(segmentCount(mesh), 10u * 10u + 37u);
    expectMeridians(mesh, fullTurnMeridians, 10);
    // Index 200, that is 100 segments × 2, is where the rim starts, so every later point is on the
    // equator.
    for (size_t i = 200; i < mesh.lines.size(); ++i)
        EXPECT_EQ(mesh.lines[i].z, 0.0) << "rim entry " << i;
    // 10 latitude bands × 37 longitude cells.
    EXPECT_EQ(quadCount(mesh), 370u);
    for (const Vector& n : mesh.quadNormals) // radial despite flatNormals
        ASSERT_NEAR(n.GetLength(), 1.0, 1e-15);
    // The third corner of the last quad, quad 369, has a normal pointing almost straight up.
    EXPECT_GT(mesh.quadNormals[4 * 369 + 2].z, 0.99);
}

TEST(OvrinDomePolygon, ZoneHasBothRims) {
    OvrinDomePolygon mesh;
    // Radius 10, half a turn, latitudes ±0.5 rad.
    mesh.makeSphere(10, PI, -0.5, 0.5, yellow, false);
    expectListsConsistent(mesh);
    const Float top = 10 * std::sin(0.5);
    size_t upper = 0, lower = 0;
    for (size_t i = 0; i < mesh.lines.size(); i += 2) {
        // A rim segment has both ends at z = ±10·sin 0.5; meridian segments cross between those
        // heights.
        upper += mesh.lines[i].z == top && mesh.lines[i + 1].z == top;
        lower += mesh.lines[i].z == -top && mesh.lines[i + 1].z == -top;
    }
    // Longitudes −180° … 0°: 18 cells and the tiny last one.
    EXPECT_EQ(upper, 19u);
    EXPECT_EQ(lower, 19u);
    EXPECT_EQ(quadCount(mesh), 19u * 6u); // latitudes −0.5, −2h, −h, 0, h, 2h, 0.5
}

TEST(OvrinDomePolygon, SphereIsKeptWhileItsNumbersStay) {
    OvrinDomePolygon mesh;
    mesh.makeSphere(70, PI2, 0, PI05, yellow, false);
    // Same numbers, new colour and flat flag: the build is kept, so colour and flatNormals stay
    // yellow and false.
    mesh.makeSphere(70, PI2, 0, PI05, blue, true);
    EXPECT_EQ(quadCount(mesh), 370u);
    for (const Vector& c : mesh.quadColors)
        ASSERT_EQ(c, yellow);
    EXPECT_FALSE(mesh.flatNormals);

    mesh.makeSphere(70, PI2, 0.1, PI05, blue, true); // one number changed: rebuilt
    ASSERT_FALSE(mesh.quadColors.empty());
    for (const Vector& c : mesh.quadColors)
        ASSERT_EQ(c, blue);
    // The changed number is recorded for the next comparison.
    EXPECT_EQ(mesh.latitudeMin, 0.1);
    EXPECT_TRUE(mesh.flatNormals);
}

TEST(OvrinDomePolygon, SphereAfterCylinderWithTheSameNumbersIsRebuilt) {
    OvrinDomePolygon mesh;
    mesh.makeSphere(70, PI2, -PI05, PI05, yellow, false);
    mesh.makeCylinder(70, PI2, 30, yellow);
    // A cylinder has one band of 37 cells.
    EXPECT_EQ(quadCount(mesh), 37u);
    // The same sphere numbers as before still rebuild, so the kept build is tied to its shape as
    // well as its numbers.
    mesh.makeSphere(70, PI2, -PI05, PI05, yellow, false);
    EXPECT_EQ(quadCount(mesh), 703u);
    EXPECT_EQ(segmentCount(mesh), 190u);
}

// Equal or reversed latitudes, and a zero, negative or NaN field of view, each give an empty but
// built mesh.
TEST(OvrinDomePolygon, DegenerateSpheresAreEmpty) {
    struct Case {
        const char* what;
        Float w, phi0, phi1;
    } cases[] = {
        {"equal latitudes", PI2, 0.3, 0.3},
        {"reversed latitudes", PI2, 0.5, -0.5},
        {"zero field of view", 0, -PI05, PI05},
        {"negative field of view", -1.0, -PI05, PI05},
        {"negative field of view, zone", -1.0, -0.5, 0.5},
        {"NaN field of view", std::numeric_limits<Float>::quiet_NaN(), -0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvrinDomePolygon mesh;
        mesh.makeSphere(70, c.w, c.phi0, c.phi1, yellow, false);
        expectEmpty(mesh);
    }
}

TEST(OvrinDomePolygon, VanishingFieldOfViewGivesOneMeridian) {
    // λ0 and λ1 round to the same value: one meridian, nothing else, and the build ends.
    OvrinDomePolygon mesh;
    mesh.makeSphere(70, 1e-20, -PI05, PI05, yellow, false);
    EXPECT_EQ(segmentCount(mesh), 19u);
    // Longitudes span −90° ± fov/2, which gives −270° to 90° for a full turn, −180° to 0° for half
    // a turn, and only −90° here.
    expectMeridians(mesh, {-90.0}, 19);
    EXPECT_EQ(quadCount(mesh), 0u);
}

TEST(OvrinDomePolygon, FullCylinder) {
    OvrinDomePolygon mesh;
    // Radius 100, a full turn, height 100, centred on z = 0, so the rims are at z = −50 and z =
    // 50.
    mesh.makeCylinder(100, PI2, 100, yellow);
    expectListsConsistent(mesh);
    EXPECT_EQ(mesh.radius, 100.0);
    EXPECT_EQ(mesh.fieldOfView, PI2);
    // 10 vertical lines, then 37 segments on each rim.
    ASSERT_EQ(segmentCount(mesh), 10u + 2u * 37u);
    for (size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(testing::Message() << "vertical line " << k);
        const Vector& a = mesh.lines[2 * k];
        const Vector& b = mesh.lines[2 * k + 1];
        EXPECT_EQ(a.z, -50.0);
        EXPECT_EQ(b.z, 50.0);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_NEAR(longitudeOffsetDegrees(a, fullTurnMeridians[k]), 0.0, 1e-5);
    }
    // Entries 20 to 93 are the bottom rim's 37 segments; the top rim follows from 94.
    for (size_t i = 20; i < 20 + 74; ++i)
        EXPECT_EQ(mesh.lines[i].z, -50.0) << "bottom rim entry " << i;
    for (size_t i = 94; i < mesh.lines.size(); ++i)
        EXPECT_EQ(mesh.lines[i].z, 50.0) << "top rim entry " << i;
    EXPECT_EQ(quadCount(mesh), 37u);
    for (size_t i = 0; i < mesh.quadPoints.size(); ++i) {
        SCOPED_TRACE(i);
        // Cylinder normals are horizontal and of unit length.
        EXPECT_EQ(mesh.quadNormals[i].z, 0.0);
        EXPECT_NEAR(mesh.quadNormals[i].GetLength(), 1.0, 1e-15);
        EXPECT_EQ(std::fabs(mesh.quadPoints[i].z), 50.0);
        EXPECT_EQ(mesh.quadColors[i], yellow);
    }
}

TEST(OvrinDomePolygon, NegativeCylinderHeightHasNoRims) {
    OvrinDomePolygon mesh;
    // A negative height drops both rims but keeps the vertical lines and the 37 quads.
    mesh.makeCylinder(100, PI2, -100, yellow);
    EXPECT_EQ(segmentCount(mesh), 10u); // vertical lines only
    EXPECT_EQ(quadCount(mesh), 37u);
}

TEST(OvrinDomePolygon, DegenerateCylindersAreEmpty) {
    struct Case {
        const char* what;
        Float w, height;
    } cases[] = {
        {"zero height", PI2, 0},
        {"zero field of view", 0, 100},
        {"negative field of view", -1.0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvrinDomePolygon mesh;
        // An earlier built sphere must be replaced by the empty result, not kept.
        mesh.makeSphere(70, PI2, 0, PI05, yellow, false); // replaced, not kept
        mesh.makeCylinder(100, c.w, c.height, yellow);
        expectEmpty(mesh);
    }
}

} // namespace

namespace {

// What the view recorded, in the current drawing matrix and state the caller set.
TEST(OvrinDomePolygon, DrawsEverySegmentAsALineAndEveryQuadAsAPolygon) {
    OvrinDomePolygon mesh;
    mesh.makeSphere(70, 2 * PI, -PI / 2, PI / 2, yellow, false);
    BaseDraw bd;
    // A non-trivial matrix set beforehand; every recorded call must carry it unchanged.
    const Matrix frame = MatrixMove(Vector(1, 2, 3)) * MatrixRotX(0.5);
    bd.SetMatrix_Matrix(nullptr, frame);
    // Set by the caller, this value must reach each polygon.
    bd.SetTransparency(-240);
    // Drops anything recorded during setup, so only the draw calls are counted.
    host::DrawingOf(bd).calls.clear();
    mesh.drawWire(&bd);
    mesh.drawMesh(&bd);
    const std::vector<host::DrawCall>& calls = host::DrawingOf(bd).calls;
    // The wire is drawn first, segment by segment, then the mesh, quad by quad, each in list
    // order.
    ASSERT_EQ(calls.size(), 190u + 703u);
    for (size_t i = 0; i < 190; ++i) {
        const host::DrawCall& c = calls[i];
        ASSERT_EQ(c.op, host::DrawOp::Line) << i;
        EXPECT_EQ(c.flags, 0);
        EXPECT_EQ(c.points[0], mesh.lines[2 * i]);
        EXPECT_EQ(c.points[1], mesh.lines[2 * i + 1]);
        EXPECT_EQ(c.state.matrix, frame);
    }
    for (size_t q = 0; q < 703; ++q) {
        const host::DrawCall& c = calls[190 + q];
        ASSERT_EQ(c.op, host::DrawOp::Poly) << q;
        EXPECT_EQ(c.flags, 0);
        EXPECT_EQ(c.state.transparency, -240);
        ASSERT_EQ(c.points.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(c.points[k], mesh.quadPoints[4 * q + k]);
            EXPECT_EQ(c.colors[k], mesh.quadColors[4 * q + k]);
            EXPECT_EQ(c.normals[k], mesh.quadNormals[4 * q + k]);
        }
    }
    // An empty mesh draws nothing.
    host::DrawingOf(bd).calls.clear();
    // A never-built mesh has empty lists, so neither draw issues any call.
    OvrinDomePolygon empty;
    empty.drawWire(&bd);
    empty.drawMesh(&bd);
    EXPECT_TRUE(host::DrawingOf(bd).calls.empty());
}

} // namespace
