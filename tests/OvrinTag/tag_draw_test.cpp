// The tag's viewport drawing as the host records it: the host draws the document's tags in the
// object pass, and the recorded calls give the exact geometry and the draw state.
#include "OvrinTag/otag_ids.h"
#include "editor_view.h"
#include "ovrin_fixture.h"

#include "OvrinTag/separation_map.h"
#include "c4d_basedraw.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"

#include <future>

#include <cmath>

namespace {

using host::DrawCall;
using host::DrawOp;

constexpr double tol = 1e-9;

class TagDrawing : public TaggedCameraDocument {
protected:
    void SetUp() override {
        TaggedCameraDocument::SetUp();
        bd = doc->GetActiveBaseDraw();
        ASSERT_NE(bd, nullptr);
        // A camera away from the origin, turned, so that frames that are mixed up show.
        camera->SetRelPos(Vector(10, 20, -30));
        camera->SetRelRot(Vector(0.4, -0.3, 0.2));
        mg = camera->GetMg();
    }

    const std::vector<DrawCall>& Draw() {
        host::DrawDocumentTags(doc, bd);
        return host::DrawingOf(*bd).calls;
    }
    std::vector<const DrawCall*> Calls(DrawOp op) {
        std::vector<const DrawCall*> found;
        for (const DrawCall& c : host::DrawingOf(*bd).calls)
            if (c.op == op)
                found.push_back(&c);
        return found;
    }
    // Every world point of the geometry calls of kind op.
    std::vector<Vector> WorldPoints(DrawOp op) {
        std::vector<Vector> points;
        for (const DrawCall* c : Calls(op))
            for (size_t i = 0; i < c->points.size(); ++i)
                points.push_back(c->World(i));
        return points;
    }
    // p in the camera's own frame.
    Vector Local(const Vector& p) const { return MatrixInverse(mg) * p; }

    void Stereo(bool on) {
        RenderSettings().SetBool(RENDERDATA_STEREO, on);
        TagData().SetBool(OVRINTAG_STEREO_PREVIEW, true);
    }

    BaseDraw* bd = nullptr;
    Matrix mg;
};

TEST_F(TagDrawing, DrawsNothingAndLeavesTheStateAloneWhenDisabledLinkedOrNotTheObjectPass) {
    enum class Arrange { Disabled, Linked, HighlightPass };
    const std::pair<const char*, Arrange> cases[] = {
        {"tag disabled", Arrange::Disabled},
        {"view looks through a scene camera", Arrange::Linked},
        {"highlight pass", Arrange::HighlightPass},
    };
    int checked = 0;
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Stereo(true);
        switch (arrange) {
        case Arrange::Disabled:
            TagData().SetBool(OVRINTAG_ENABLED, false);
            break;
        case Arrange::Linked:
            bd->SetSceneCamera(AddCamera());
            break;
        case Arrange::HighlightPass:
            host::DrawingOf(*bd).pass = DRAWPASS_HIGHLIGHTS;
            break;
        }
        // A state of the view's own that an early return must not touch.
        bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(Int32(3)));
        bd->SetTransparency(17);
        bd->SetDepth(false);
        bd->SetMatrix_Matrix(nullptr, MatrixMove(Vector(1, 2, 3)));
        const DRAWPASS pass = host::DrawingOf(*bd).pass;
        host::DrawingOf(*bd).calls.clear();
        BaseDrawHelp bh(bd, doc, camera);
        EXPECT_TRUE(tag->GetTagData()->Draw(tag, camera, bd, &bh));
        EXPECT_TRUE(host::DrawingOf(*bd).calls.empty());
        EXPECT_EQ(host::DrawingOf(*bd).pass, pass);
        EXPECT_EQ(bd->GetDrawParam(DRAW_PARAMETER_LINEWIDTH).GetInt32(), 3);
        EXPECT_EQ(bd->GetTransparency(), 17);
        EXPECT_FALSE(bd->GetDepth());
        EXPECT_EQ(bd->GetMatrix(), MatrixMove(Vector(1, 2, 3)));
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(TagDrawing, ACompletedDrawRestoresTheViewsState) {
    for (const bool stereo : {false, true}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        Stereo(stereo);
        TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 20);
        bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(Int32(3)));
        bd->SetDrawParam(DRAW_PARAMETER_ALPHA_THRESHOLD, GeData(Float(0.25)));
        const std::vector<DrawCall>& calls = Draw();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(bd->GetDrawParam(DRAW_PARAMETER_LINEWIDTH).GetInt32(), 3);
        EXPECT_EQ(bd->GetDrawParam(DRAW_PARAMETER_ALPHA_THRESHOLD).GetFloat(), 0.25);
        EXPECT_EQ(bd->GetTransparency(), 0);
        EXPECT_EQ(bd->GetMatrix(), Matrix());
        EXPECT_TRUE(bd->GetDepth());
        // Along the way: the preview's pen and point size, the skin translucent and hiding
        // nothing.
        EXPECT_EQ(calls[0].op, DrawOp::Pen);
        EXPECT_EQ(calls[0].state.pen, Vector(0.8, 0.7, 0.0));
        EXPECT_EQ(calls[1].op, DrawOp::PointSize);
        EXPECT_EQ(calls[1].state.pointSize, 2.0);
        for (const DrawCall* poly : Calls(DrawOp::Poly)) {
            EXPECT_EQ(poly->state.transparency, -240);
            EXPECT_FALSE(poly->state.depth);
        }
        for (const DrawCall* line : Calls(DrawOp::Line)) {
            if (line->state.pen == Vector(0.8, 0.7, 0.0)) {
                EXPECT_EQ(line->state.transparency, 0);
            }
        }
    }
}

TEST_F(TagDrawing, A180DegreeDomeIsAHemisphereOfRadius70InFrontOfTheCameraWithItsRim) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    TagData().SetFloat(OVRINTAG_DOME_FOV, PI);
    Draw();
    const std::vector<Vector> wire = WorldPoints(DrawOp::Line);
    const std::vector<Vector> skin = WorldPoints(DrawOp::Poly);
    EXPECT_EQ(wire.size(), 2u * (10 * 10 + 37));
    EXPECT_EQ(Calls(DrawOp::Poly).size(), 370u);
    int rim = 0;
    for (const std::vector<Vector>* points : {&wire, &skin})
        for (const Vector& p : *points) {
            const Vector l = Local(p);
            EXPECT_NEAR(l.GetLength(), 70, 1e-9);
            EXPECT_GE(l.z, -1e-9); // in front: the camera looks along its +z
        }
    for (const DrawCall* line : Calls(DrawOp::Line))
        rim += std::abs(Local(line->World(0)).z) < 1e-9 && std::abs(Local(line->World(1)).z) < 1e-9;
    EXPECT_EQ(rim, 37);
}

TEST_F(TagDrawing, AFullPanoramaIsASphereOfRadius70WithItsPolesOnTheCamerasVerticalAxis) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
    Draw();
    EXPECT_EQ(Calls(DrawOp::Poly).size(), 703u);
    EXPECT_EQ(Calls(DrawOp::Line).size(), 190u);
    int poles = 0;
    for (const Vector& p : WorldPoints(DrawOp::Line)) {
        const Vector l = Local(p);
        EXPECT_NEAR(l.GetLength(), 70, 1e-9);
        if (std::hypot(l.x, l.z) < 1e-6) { // on the axis: only the poles
            EXPECT_NEAR(std::abs(l.y), 70, 1e-9);
            ++poles;
        }
    }
    EXPECT_EQ(poles, 2 * 10); // every meridian ends at both poles
}

TEST_F(TagDrawing, AVerticalCylinderIsTheHorizontalBandTurnedAQuarterAboutTheMeshAxis) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_CYLINDRICAL);
    TagData().SetFloat(OVRINTAG_CYLINDER_FOV, PI);
    Draw();
    const std::vector<Vector> horizontal = WorldPoints(DrawOp::Line);
    TagData().SetInt32(OVRINTAG_CYLINDER_ORIENTATION, OVRINTAG_CYLINDER_VERTICAL);
    Draw();
    const std::vector<Vector> vertical = WorldPoints(DrawOp::Line);
    ASSERT_EQ(vertical.size(), horizontal.size());
    ASSERT_FALSE(vertical.empty());
    // The mesh frame of the band: the camera turned up by a quarter about x.
    const Matrix meshFrame = mg * MatrixRotX(PI05);
    for (size_t i = 0; i < vertical.size(); ++i) {
        const Vector expected =
            meshFrame * MatrixRotY(PI05) * (MatrixInverse(meshFrame) * horizontal[i]);
        EXPECT_NEAR((vertical[i] - expected).GetLength(), 0, 1e-9) << i;
    }
    EXPECT_GT((vertical[0] - horizontal[0]).GetLength(), 1); // the turn shows
}

TEST_F(TagDrawing, ACubemapIsAWireAndATranslucentFilledCubeOfSize70AndNoSphere) {
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_CUBEMAP);
    Draw();
    const std::vector<const DrawCall*> boxes = Calls(DrawOp::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(Calls(DrawOp::Poly).empty());
    EXPECT_TRUE(Calls(DrawOp::Line).empty());
    for (const DrawCall* box : boxes) {
        EXPECT_EQ(box->boxSize, 70);
        EXPECT_EQ(box->boxMatrix, Matrix());
        EXPECT_EQ(box->state.matrix, mg);
        EXPECT_EQ(box->colors[0], Vector(0.8, 0.7, 0.0));
    }
    EXPECT_TRUE(boxes[0]->wire);
    EXPECT_EQ(boxes[0]->state.transparency, 0);
    EXPECT_FALSE(boxes[1]->wire);
    EXPECT_EQ(boxes[1]->state.transparency, -240);
    // Around the camera: each corner 70 along every one of its axes.
    for (size_t i = 0; i < 8; ++i) {
        const Vector l = Local(boxes[0]->World(i));
        EXPECT_NEAR(std::abs(l.x), 70, tol);
        EXPECT_NEAR(std::abs(l.y), 70, tol);
        EXPECT_NEAR(std::abs(l.z), 70, tol);
    }
}

// The stereo preview's calls: spheres by colour and the lines by width.
struct StereoMarks {
    std::vector<const DrawCall*> white, red, cyan; // spheres
    int wide = 0, thin = 0;                        // lines of width 5 and 1
};

TEST_F(TagDrawing, StereoPreviewMarksTheEyesAndTheirConvergenceByTheSettings) {
    struct Case {
        const char* name;
        Int32 mode;
        Float separation;
        int thin; // convergence lines: the camera's, each eye's and each eye's plane mark
    } cases[] = {
        {"converging", 1, 20, 1 + 2 * 2},
        {"parallel eyes", 0, 20, 0},
        {"no separation", 1, 0, 0},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stereo(true);
        TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
        TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, c.mode);
        TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, c.separation);
        TagData().SetFloat(OVRINTAG_STEREO_CONVERGENCE, 500);
        Draw();
        StereoMarks m;
        for (const DrawCall* s : Calls(DrawOp::Sphere)) {
            EXPECT_EQ(s->size, Vector(5, 5, 5));
            (s->colors[0] == Vector(1, 1, 1)   ? m.white
             : s->colors[0] == Vector(1, 0, 0) ? m.red
                                               : m.cyan)
                .push_back(s);
        }
        for (const DrawCall* l : Calls(DrawOp::Line)) {
            if (l->state.pen == Vector(0.8, 0.7, 0.0))
                continue; // the coverage wire
            m.wide += l->state.lineWidth == 5;
            m.thin += l->state.lineWidth == 1;
        }
        EXPECT_EQ(m.white.size(), 1u);
        EXPECT_EQ(m.red.size(), 1u);
        EXPECT_EQ(m.cyan.size(), 1u);
        EXPECT_EQ(m.wide, 3); // camera, left, right: 20 units along the direction
        EXPECT_EQ(m.thin, c.thin);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(TagDrawing, TheEyesSitWhereTheRenderEffectPutsThemForThePreviewDirection) {
    Stereo(true);
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
    TagData().SetInt32(OVRINTAG_STEREO_AXIS, 1); // exactly across the direction's heading
    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0); // no toe-in: the eyes look along d
    TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 20);
    struct Case {
        Float longitude;
        Vector left; // the left eye in the camera's frame; the right eye opposite
    } cases[] = {
        {0, Vector(-10, 0, 0)},     // looking ahead: left is −x
        {PI05, Vector(0, 0, 10)},   // looking along +x: left is +z
        {-PI05, Vector(0, 0, -10)}, // looking along −x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        TagData().SetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE, c.longitude);
        Draw();
        const std::vector<const DrawCall*> spheres = Calls(DrawOp::Sphere);
        ASSERT_EQ(spheres.size(), 3u);
        EXPECT_NEAR((Local(spheres[0]->World(0)) - Vector()).GetLength(), 0, 1e-9);
        EXPECT_NEAR((Local(spheres[1]->World(0)) - c.left).GetLength(), 0, 1e-6);
        EXPECT_NEAR((Local(spheres[2]->World(0)) + c.left).GetLength(), 0, 1e-6);
        // Each eye looks along the preview direction: its line runs 20 units that way.
        const Vector d(std::sin(c.longitude), 0, std::cos(c.longitude));
        for (const DrawCall* l : Calls(DrawOp::Line)) {
            if (l->state.lineWidth == 5) {
                EXPECT_NEAR((mg.TransformVector(d) * 20 - (l->World(1) - l->World(0))).GetLength(),
                            0, 1e-6);
            }
        }
    }
}

TEST_F(TagDrawing, ASecondTaggedCameraShowsTheEyesAboutItself) {
    // The render effect renders the first tagged camera; a second one, elsewhere and turned,
    // previews its own eyes, not the render camera's.
    Stereo(true);
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
    TagData().SetInt32(OVRINTAG_STEREO_AXIS, 1);
    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
    TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 20);
    BaseObject* other = AddCamera(nullptr, camera);
    other->SetRelPos(Vector(400, -50, 250));
    other->SetRelRot(Vector(-0.7, 0.1, 0));
    BaseTag* otherTag = AddTag(other);
    ASSERT_NE(otherTag, nullptr);
    *otherTag->GetDataInstance() = TagData();
    otherTag->GetDataInstance()->SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 60);
    Draw();
    const std::vector<const DrawCall*> spheres = Calls(DrawOp::Sphere);
    ASSERT_EQ(spheres.size(), 6u); // camera and two eyes, for each tag
    const Matrix og = other->GetMg();
    const struct {
        const DrawCall* sphere;
        Matrix frame;
        Vector local;
    } expected[] = {
        {spheres[0], mg, Vector()},          {spheres[1], mg, Vector(-10, 0, 0)},
        {spheres[2], mg, Vector(10, 0, 0)},  {spheres[3], og, Vector()},
        {spheres[4], og, Vector(-30, 0, 0)}, {spheres[5], og, Vector(30, 0, 0)},
    };
    for (const auto& e : expected)
        EXPECT_NEAR((MatrixInverse(e.frame) * e.sphere->World(0) - e.local).GetLength(), 0, 1e-6);
}

TEST_F(TagDrawing, TheSeparationMapScalesTheEyesAndTheSlotIsFreeAfterwards) {
    Stereo(true);
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
    TagData().SetInt32(OVRINTAG_STEREO_AXIS, 1);
    TagData().SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
    TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 20);
    BaseShader* map = BaseShader::Alloc(Xcolor);
    doc->InsertShader(map);
    TagData().SetBool(OVRINTAG_SEPARATION_MAP, true);
    TagData().SetLink(OVRINTAG_SEPARATION_MAP_SHADER, map);
    // A uniform map: its red scales the eyes' offset from the camera; 0 leaves no eyes.
    for (const Float red : {1.0, 0.5, 0.0}) {
        SCOPED_TRACE(red);
        map->GetDataInstance()->SetVector(COLORSHADER_COLOR, Vector(red, 0.3, 0.3));
        Draw();
        const std::vector<const DrawCall*> spheres = Calls(DrawOp::Sphere);
        ASSERT_EQ(spheres.size(), red > 0 ? 3u : 1u);
        if (red > 0) {
            EXPECT_NEAR(Local(spheres[1]->World(0)).x, -10 * red, 1e-6);
            EXPECT_NEAR(Local(spheres[2]->World(0)).x, 10 * red, 1e-6);
        }
        // The slot is given back: another thread takes it at once (the render's preparation).
        EXPECT_EQ(GetSeparationShader(), nullptr);
        auto other = std::async(std::launch::async, [&] {
            InitShader(&TagData(), doc);
            const bool held = GetSeparationShader() != nullptr;
            FreeShader();
            return held;
        });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(other.get());
    }
}

} // namespace
