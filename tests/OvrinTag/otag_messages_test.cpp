// The tag's reactions to buttons and edits, its icon and button image, and its evaluation.
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// deg is double precision, while oneDegree is the single-precision value the tag keeps between
// latitudes; the exact EXPECT_EQs below depend on that float value.
constexpr Float deg = PI / 180.0;
constexpr Float oneDegree = 0.01745329238474369; // single-precision π/180

// Events are reset after the base setup, so recorded redraws, commands and event adds come only
// from the test's own actions.
class TagMessages : public TaggedCameraDocument {
protected:
    void SetUp() override {
        TaggedCameraDocument::SetUp();
        host::ResetEvents();
    }
    void Evaluate() {
        // An ASSERT in this void helper returns only from the helper, so a failed evaluation is
        // reported but the test goes on.
        ASSERT_TRUE(doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE));
    }
    // Adds one for each protection tag on the camera; the comparison gives 0 or 1.
    Int32 ProtectionTags() const {
        Int32 n = 0;
        for (BaseTag* t = camera->GetFirstTag(); t; t = t->GetNext())
            n += t->GetType() == Tprotection;
        return n;
    }
    // Sends MSG_GETCUSTOMICON with the request pointing at a local IconData. It expects the
    // message handled and the filled flag set, then returns the filled icon.
    IconData Icon() {
        IconData icon;
        GetCustomIconData request;
        request.dat = &icon;
        EXPECT_TRUE(tag->Message(MSG_GETCUSTOMICON, &request));
        EXPECT_TRUE(request.filled);
        return icon;
    }
    // The tag's node data, whose iconOn and iconOff bitmaps the icon test compares against.
    OvrinTag* Data() const { return tag->GetNodeData<OvrinTag>(); }
};

TEST_F(TagMessages, LatitudesStayADegreeApartInsideTheSphere) {
    Set(tag, OVRINTAG_PANORAMA_PARTIAL, GeData(true));
    // Max 45° is set first; a min of 60° above it is pulled down to 45° − 1° = 44°, and the max
    // stays put.
    Set(tag, OVRINTAG_PANORAMA_LAT_MAX, GeData(45 * deg));
    Set(tag, OVRINTAG_PANORAMA_LAT_MIN, GeData(60 * deg));
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_LAT_MIN), 45 * deg - oneDegree);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_LAT_MAX), 45 * deg);

    Set(tag, OVRINTAG_PANORAMA_LAT_MIN, GeData(-PI05));
    // Min and max both at −90°: the max edit is raised to −90° + 1°, so the span, and with it the
    // vertical field of view, is one degree.
    Set(tag, OVRINTAG_PANORAMA_LAT_MAX, GeData(-PI05));
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_LAT_MAX), -PI05 + oneDegree);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_VFOV), oneDegree); // recomputed at once

    // A minimum of 90° (from a file) keeps the maximum at 90°: the range stays empty, so there
    // is no aspect until the minimum moves.
    TagData().SetFloat(OVRINTAG_PANORAMA_LAT_MIN, PI05);
    Set(tag, OVRINTAG_PANORAMA_LAT_MAX, GeData(PI05));
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_LAT_MAX), PI05);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_ASPECT), 0.0);
    EXPECT_EQ(TagData().GetString(OVRINTAG_ASPECT_LABEL).GetStdString(), std::string());
}

TEST_F(TagMessages, ProtectionSwitchAddsOneTagRemovesItAndFollowsHandEdits) {
    Set(tag, OVRINTAG_PROTECT_CAMERA, GeData(true));
    // A second "on" must not add a second protection tag.
    Set(tag, OVRINTAG_PROTECT_CAMERA, GeData(true));
    EXPECT_EQ(ProtectionTags(), 1);
    // The protection tag is expected first on the camera.
    EXPECT_EQ(camera->GetFirstTag()->GetType(), Tprotection); // inserted as the first tag
    Set(tag, OVRINTAG_PROTECT_CAMERA, GeData(false));
    EXPECT_EQ(ProtectionTags(), 0);

    Set(tag, OVRINTAG_PROTECT_CAMERA, GeData(true));
    BaseTag* protection = camera->GetTag(Tprotection);
    // Evaluation brings the switch in line with whether a protection tag exists: off once it is
    // deleted, on once one is added.
    BaseTag::Free(protection); // deleted by hand
    Evaluate();
    EXPECT_FALSE(TagData().GetBool(OVRINTAG_PROTECT_CAMERA));
    camera->MakeTag(Tprotection); // added by hand
    Evaluate();
    EXPECT_TRUE(TagData().GetBool(OVRINTAG_PROTECT_CAMERA));
}

TEST_F(TagMessages, PadGivesThePreviewDirectionAndResetsToItsHome) {
    // Pad x runs along longitude with 0.5 as 0 and 0.75 as +90°. Pad y at 0 is the top, +90°. Pad
    // z is 1 for dome projections. Dome axis 1 is the fulldome case, whose centre is at +90°.
    struct Case {
        const char* what;
        Int32 projection, domeAxis;
        Vector pad;
        Float latitude, longitude;
    } cases[] = {
        {"panorama centre", OVRINTAG_PROJECTION_PANORAMA, 0, {0.5, 0.5, 0}, 0, 0},
        {"panorama top edge", OVRINTAG_PROJECTION_PANORAMA, 0, {0.5, 0, 0}, PI05, 0},
        {"panorama three quarters", OVRINTAG_PROJECTION_PANORAMA, 0, {0.75, 0.5, 0}, 0, PI05},
        {"fisheye centre", OVRINTAG_PROJECTION_DOME, 0, {0.5, 0.5, 1}, 0, 0},
        {"fulldome centre", OVRINTAG_PROJECTION_DOME, 1, {0.5, 0.5, 1}, PI05, 0},
    };
    for (const Case& c : cases) {
        Set(tag, OVRINTAG_PROJECTION, GeData(c.projection));
        Set(tag, OVRINTAG_DOME_AXIS, GeData(c.domeAxis));
        Set(tag, OVRINTAG_STEREO_PREVIEW_PAD, GeData(c.pad));
        EXPECT_NEAR(TagData().GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE), c.latitude, 1e-12)
            << c.what;
        EXPECT_NEAR(TagData().GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE), c.longitude, 1e-12)
            << c.what;
    }
    // The reset on a fulldome camera: the middle of the lower edge, both angles 0.
    Set(tag, OVRINTAG_STEREO_PREVIEW_PAD, GeData(Vector(-1, -1, 1)));
    EXPECT_EQ(TagData().GetVector(OVRINTAG_STEREO_PREVIEW_PAD), Vector(0.5, 1.0, 1));
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE), 0.0);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE), 0.0);
    Set(tag, OVRINTAG_DOME_AXIS, GeData(Int32(0)));
    Set(tag, OVRINTAG_STEREO_PREVIEW_PAD, GeData(Vector(-1, -1, 1)));
    // With dome axis 0 the reset goes to the centre of the pad instead.
    EXPECT_EQ(TagData().GetVector(OVRINTAG_STEREO_PREVIEW_PAD), Vector(0.5, 0.5, 1));
    // Every pad edit redraws the views.
    const auto& flags = host::RecordedEvents().redrawFlags;
    // One redraw for each case's pad edit plus the two resets; the projection and axis edits add
    // none.
    ASSERT_EQ(flags.size(), std::size(cases) + 2);
    EXPECT_EQ(flags.back(), 0x8000);
}

TEST_F(TagMessages, IconIsOffForADisabledTagOrACameraThatDoesNotRender) {
    // The icon is the full 32 × 32 iconOn bitmap from its origin.
    IconData icon = Icon();
    EXPECT_EQ(icon.bmp, Data()->iconOn);
    EXPECT_EQ(icon.x, 0);
    EXPECT_EQ(icon.y, 0);
    EXPECT_EQ(icon.w, 32);
    EXPECT_EQ(icon.h, 32);
    // Render mode off shows iconOff; after restoring it, disabling the tag shows iconOff too.
    camera->SetRenderMode(MODE_OFF);
    EXPECT_EQ(Icon().bmp, Data()->iconOff);
    camera->SetRenderMode(0);
    Set(tag, OVRINTAG_ENABLED, GeData(false));
    EXPECT_EQ(Icon().bmp, Data()->iconOff);
}

TEST_F(TagMessages, SeparationMapButtonIsARedSquareWhateverMapIsLinked) {
    // The tag allocates the bitmap, so it is wrapped in a unique_ptr and freed when the check is
    // done.
    auto image = [&] {
        DescriptionGetBitmap request;
        request.id = DescID(OVRINTAG_SEPARATION_MAP_PREVIEW);
        EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_GETBITMAP, &request));
        return std::unique_ptr<BaseBitmap>(request.bmp);
    };
    for (Bool linked : {false, true}) {
        if (linked) {
            // The second pass links a bitmap shader, to show the button image does not depend on
            // the linked map.
            BaseShader* shader = BaseShader::Alloc(Xbitmap);
            ASSERT_NE(shader, nullptr);
            doc->InsertShader(shader);
            Set(tag, OVRINTAG_SEPARATION_MAP_SHADER, GeData(BaseLink(shader)));
        }
        const auto bmp = image();
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(bmp->GetBw(), 50);
        ASSERT_EQ(bmp->GetBh(), 50);
        for (Int32 y = 0; y < 50; ++y) {
            for (Int32 x = 0; x < 50; ++x) {
                UInt16 r, g, b;
                bmp->GetPixel(x, y, &r, &g, &b);
                // Every pixel of the 50 × 50 image must be pure red.
                ASSERT_TRUE(r == 255 && g == 0 && b == 0) << x << "," << y << " linked " << linked;
            }
        }
    }
    // Other bitmap buttons are not the tag's to draw.
    DescriptionGetBitmap other;
    // A bitmap request for another id is still reported as handled but gets no image.
    other.id = DescID(OVRINTAG_ASPECT_TEXT);
    EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_GETBITMAP, &other));
    EXPECT_EQ(other.bmp, nullptr);
}

TEST_F(TagMessages, RenderSettingsButtonsOpenTheRenderSettings) {
    for (Int32 button : {OVRINTAG_DOME_RENDER_SETTINGS, OVRINTAG_CUBEMAP_RENDER_SETTINGS,
                         OVRINTAG_STEREO_RENDER_SETTINGS}) {
        DescriptionCommand command;
        command.id = DescID(button);
        EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_COMMAND, &command));
    }
    // Older hosts send the press as message 7, with the same data.
    DescriptionCommand older;
    older.id = DescID(OVRINTAG_DOME_RENDER_SETTINGS);
    EXPECT_TRUE(tag->Message(7, &older));
    const host::Events& e = host::RecordedEvents();
    // Each of the four presses, including the message-7 one, records the same command pair and
    // shows the render settings once.
    EXPECT_EQ(e.commands, (std::vector<std::pair<Int32, Int32>>(4, {12161, 0})));
    EXPECT_EQ(e.renderSettingsShown, 4);
    // Without data, or for a button that is not the tag's, nothing happens.
    EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_COMMAND, nullptr));
    DescriptionCommand unknown;
    unknown.id = DescID(OVRINTAG_ENABLED);
    EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_COMMAND, &unknown));
    EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
    EXPECT_EQ(host::RecordedEvents().commands.size(), 4u);
}

TEST_F(TagMessages, PresetsSetTheDomeMaskAndTheCameraCone) {
    struct Case {
        Int32 preset;
        Int32 mask;
        Bool cone;
    } cases[] = {
        {ID_OVRINCREATE_CUBEMAP, OVRINVP_DOME_MASK_CIRCLE, true},
        {ID_OVRINCREATE_FULLDOME, OVRINVP_DOME_MASK_CIRCLE, false},
        {ID_OVRINCREATE_LITTLEPLANET, OVRINVP_DOME_MASK_NONE, false},
    };
    for (const Case& c : cases) {
        // The mask is set to circle and the cone turned on before each preset, so each case shows
        // what its preset itself changes.
        Set(Effect(), OVRINVP_DOME_MASK, GeData(Int32(OVRINVP_DOME_MASK_CIRCLE)));
        Set(camera, CAMERA_DRAW_VIEW_CONE, GeData(true));
        Set(tag, OVRINTAG_PRESET, GeData(c.preset));
        EXPECT_EQ(EffectSettings().GetInt32(OVRINVP_DOME_MASK), c.mask) << c.preset;
        EXPECT_EQ(Get(camera, CAMERA_DRAW_VIEW_CONE).GetInt32() != 0, c.cone) << c.preset;
    }
}

TEST_F(TagMessages, EvaluationSetsTheCameraStereoModeAndThePadsDomeFlag) {
    // With stereo rendering on, evaluation sets the camera's stereo mode to 1 and leaves pad z at
    // 0 for the default panorama.
    Set(rd, RENDERDATA_STEREO, GeData(true));
    Evaluate();
    EXPECT_EQ(Get(camera, CAMERA_STEREO_MODE).GetInt32(), 1);
    EXPECT_EQ(TagData().GetVector(OVRINTAG_STEREO_PREVIEW_PAD).z, 0.0); // panorama
    Set(rd, RENDERDATA_STEREO, GeData(false));
    // Set in the container without a message, so only the evaluation that follows updates the
    // mode, the pad and the aspect.
    TagData().SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    Evaluate();
    EXPECT_EQ(Get(camera, CAMERA_STEREO_MODE).GetInt32(), 0);
    EXPECT_EQ(TagData().GetVector(OVRINTAG_STEREO_PREVIEW_PAD), Vector(0.5, 0.5, 1));
    // After that evaluation the pad is at the dome centre (0.5, 0.5, 1) and the aspect is 1.
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_ASPECT), 1.0);
}

} // namespace
