// The render's camera answers: how many passes a render takes and where each eye sits.
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

namespace {

class StereoCameras : public TaggedCameraDocument {
protected:
    // Asking for the count also fills EffectData()->plan, and the tests read plan right after each
    // Count(), so Count must run before faceCount or eyeCount are checked.
    Int32 Count() { return EffectData()->StereoGetCameraCountRenderer(Effect(), doc, rd); }
};

// Passes are eyes times faces. A stereo cubemap has 6 faces × 2 eyes = 12 passes. Single-channel
// output drops stereo to one eye, so a single-channel cubemap gives 6 × 1 = 6, and a
// single-channel panorama gives 1.
TEST_F(StereoCameras, PassCountIsEyesTimesFaces) {
    struct Case {
        const char* name;
        Int32 projection, layout;
        Bool stereo;
        Int32 output;
        Int32 count, faces, eyes;
    } cases[] = {
        {"mono panorama", OVRINTAG_PROJECTION_PANORAMA, 0, false, 0, 1, 1, 1},
        {"stereo dome", OVRINTAG_PROJECTION_DOME, 0, true, OVRINVP_STEREO_OUTPUT_ANAGLYPH, 2, 1, 2},
        {"stereo side by side", OVRINTAG_PROJECTION_CYLINDRICAL, 0, true,
         OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE, 2, 1, 2},
        {"mono cubemap", OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_CROSS_VERTICAL, false, 0, 6, 6,
         1},
        {"stereo cubemap", OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_STRIP_HORIZONTAL, true,
         OVRINVP_STEREO_OUTPUT_INTERLACED, 12, 6, 2},
        {"single cube face, stereo", OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_SINGLE_FACE, true,
         OVRINVP_STEREO_OUTPUT_ANAGLYPH, 2, 1, 2},
        {"single channel", OVRINTAG_PROJECTION_PANORAMA, 0, true,
         OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL, 1, 1, 1},
        {"single channel cubemap", OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_GRID_VERTICAL, true,
         OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL, 6, 6, 1},
    };
    // Nothing is reset between cases, but each case writes projection, layout, output and the
    // stereo flag. No earlier case can leak into a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagData().SetInt32(OVRINTAG_PROJECTION, c.projection);
        EffectSettings().SetInt32(OVRINVP_CUBEMAP_LAYOUT, c.layout);
        EffectSettings().SetInt32(OVRINVP_STEREO_OUTPUT, c.output);
        rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, c.stereo);
        EXPECT_EQ(Count(), c.count);
        EXPECT_EQ(EffectData()->plan.faceCount, c.faces);
        EXPECT_EQ(EffectData()->plan.eyeCount, c.eyes);
    }
}

// The editor view counts one pass even with stereo on. Once the tag is gone, the render count is 0
// and plan keeps faceCount 1 with eyeCount 0.
TEST_F(StereoCameras, NoPassesWithoutATaggedCameraAndOneInTheEditorView) {
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    EffectData()->viewportRender = 1;
    EXPECT_EQ(Count(), 1);
    EffectData()->viewportRender = 0;
    // Removing and freeing the tag leaves the camera untagged, and that alone makes both counts
    // drop to zero.
    tag->Remove();
    BaseTag::Free(tag);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(EffectData()->plan.eyeCount, 0);
    EXPECT_EQ(EffectData()->plan.faceCount, 1);
    EXPECT_EQ(EffectData()->StereoGetCameraCountEditor(Effect(), doc, nullptr), 0);
}

TEST_F(StereoCameras, EyesSitHalfTheSeparationAlongTheCamerasOwnXAxis) {
    camera->SetRelPos(Vector(10, 20, 30));
    // The assert below checks that the rotated camera's x axis has no world-x part, so an eye
    // shifted along world x instead of camera x would miss the expected offsets.
    camera->SetRelRot(Vector(PI05, 0, 0)); // a quarter turn: camera x is no longer world x
    TagData().SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 6.5);
    Ovrin360CamVP* vp = EffectData();
    vp->FindCamera(doc);
    const Matrix mg = camera->GetMg();
    ASSERT_NEAR(mg.axisX.x, 0, 1e-12);

    struct Case {
        Int32 index;
        Float shift;
        const char* name;
    } cases[] = {{0, -3.25, "0"}, {1, 3.25, "1"}, {2, 3.25, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        StereoCameraInfo info;
        // offX and offY are primed with 0.5 so the checks can show that the call writes them back
        // to 0.
        info.offX = info.offY = 0.5;
        ASSERT_TRUE(vp->StereoGetCameraInfo(Effect(), doc, nullptr, rd, c.index, info));
        EXPECT_EQ(info.strName.GetStdString(), c.name);
        EXPECT_EQ(info.offX, 0.0);
        EXPECT_EQ(info.offY, 0.0);
        EXPECT_EQ(info.m.axisX, mg.axisX);
        EXPECT_EQ(info.m.axisZ, mg.axisZ);
        const Vector want = mg.offset + mg.axisX * c.shift;
        EXPECT_NEAR(info.m.offset.x, want.x, 1e-12);
        EXPECT_NEAR(info.m.offset.y, want.y, 1e-12);
        EXPECT_NEAR(info.m.offset.z, want.z, 1e-12);
    }
    StereoCameraInfo info;
    EXPECT_FALSE(vp->StereoGetCameraInfo(Effect(), doc, nullptr, rd, 3, info));
    EXPECT_FALSE(vp->StereoGetCameraInfo(Effect(), doc, nullptr, rd, -1, info));
    // With no camera held, the call fails even for a valid index.
    vp->camera = nullptr;
    EXPECT_FALSE(vp->StereoGetCameraInfo(Effect(), doc, nullptr, rd, 0, info));
}

} // namespace
