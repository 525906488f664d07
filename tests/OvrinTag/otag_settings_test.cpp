/*
 * Tests for the camera tag's settings: its defaults, and where each setting is stored when written
 * through the tag (render settings, the tag's render effect, the host camera or the tag itself).
 * They also cover which parameters are enabled or hidden, the description resource, and loading of
 * icons and side images. The TagSettings fixture builds on OvrinDocument and also registers a
 * second, unrelated render effect, so tests can fill the render settings with effects that are not
 * the tag's. Helpers such as AddCamera, AddTag, Get, Set and Effect are used as the fixture
 * provides them; `rd` is the document's render settings.
 */
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_console.h"
#include "c4d_customdata.h"
#include "c4d_description.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

namespace {

// Plugin id of the unrelated render effect, kept distinct from the tag's own effect id.
constexpr Int32 otherEffect = 1990200;

// Render effect with no behaviour of its own. Only its allocator is given, so
// BaseVideoPost::Alloc(otherEffect) can create instances to put ahead of the tag's effect.
class OtherEffect : public VideoPostData {
public:
    static NodeData* Alloc() { return new OtherEffect(); }
};

class TagSettings : public OvrinDocument {
protected:
    void SetUp() override {
        OvrinDocument::SetUp();
        // The function-local static makes registration run only once, on the first test's SetUp.
        // Later tests reuse the stored result instead of registering the same id again.
        static const bool other =
            RegisterVideoPostPlugin(otherEffect, "Other", 0, OtherEffect::Alloc, "", 0, 0);
        ASSERT_TRUE(other);
    }
};

// Walks the render effect list from its head and counts the nodes; an empty list gives 0.
Int32 VideoPostCount(const RenderData* rd) {
    Int32 n = 0;
    for (BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext())
        ++n;
    return n;
}

// Every row of OVRINTAG_DEFAULTS must match what a fresh tag reports. Parameters without a default
// must read as zero.
TEST_F(TagSettings, NewTagHoldsTheDefaultsAndReadsUnwrittenOnesAsZero) {
    BaseObject* cam = AddCamera();
    BaseTag* tag = AddTag(cam);
    ASSERT_NE(tag, nullptr);

    Int32 checked = 0;
    for (const ParamDefault& row : OVRINTAG_DEFAULTS) {
        EXPECT_EQ(Get(tag, row.id), DefaultValue(row)) << "parameter " << row.id;
        ++checked;
    }
    // Catches a table that gained or lost rows, which the loop alone would not notice.
    EXPECT_EQ(checked, 28);
    // A few exact values, so a wrong table cannot pass.
    EXPECT_EQ(Get(tag, OVRINTAG_DOME_FOV).GetFloat(), PI);
    EXPECT_EQ(Get(tag, OVRINTAG_PANORAMA_LAT_MIN).GetFloat(), -PI05);
    EXPECT_EQ(Get(tag, OVRINTAG_STEREO_EYE_SEPARATION).GetFloat(), 6.5);
    EXPECT_EQ(Get(tag, OVRINTAG_STEREO_PREVIEW_PAD).GetVector(), Vector(0.5, 0.5, 0));
    EXPECT_EQ(Get(tag, OVRINTAG_EDITOR_CUBE_FACE).GetInt32(), 5);
    EXPECT_EQ(Get(tag, OVRINTAG_STEREO_AXIS).GetInt32(), 2);
    EXPECT_NE(Get(tag, OVRINTAG_SEPARATION_MAP_SHADER).GetBaseLink(), nullptr);

    // These parameters have no default, so the tag's container holds no entry for them. Get then
    // yields an empty value that reads as 0 both as an integer and as a float.
    for (Int32 id : {OVRINTAG_PROJECTION, OVRINTAG_PROTECT_CAMERA, OVRINTAG_PANORAMA_VFOV,
                     OVRINTAG_ASPECT, OVRINTAG_STEREO_ASPECT, OVRINTAG_PRESET}) {
        EXPECT_FALSE(tag->GetDataInstance()->GetDataPointer(id)) << "parameter " << id;
        EXPECT_EQ(Get(tag, id).GetInt32(), 0) << "parameter " << id;
        EXPECT_EQ(Get(tag, id).GetFloat(), 0.0) << "parameter " << id;
    }
    // An unwritten string parameter reads as the empty String.
    EXPECT_EQ(Get(tag, OVRINTAG_ASPECT_LABEL).GetString(), String());
}

// The tag's priority data must carry the camera-dependent flag, so the expression runs again when
// the view switches camera.
TEST_F(TagSettings, ExpressionIsEvaluatedAgainWhenTheViewsCameraChanges) {
    BaseTag* tag = AddTag(AddCamera());
    ASSERT_NE(tag, nullptr);
    GeData v = Get(tag, EXPRESSION_PRIORITY);
    // GetCustomDataType gives null when the value holds another type; the assertion stops the test
    // before the dereference.
    auto* pd = static_cast<PriorityData*>(v.GetCustomDataType(CUSTOMDATATYPE_PRIORITY));
    ASSERT_NE(pd, nullptr);
    EXPECT_TRUE(pd->GetPriorityValue(PRIORITYVALUE_CAMERADEPENDENT).GetBool());
}

// Two unrelated effects are inserted first, so the tag's effect is absent before any tag exists.
TEST_F(TagSettings, NewTagAppendsTheMissingRenderEffectLastAndOnlyOnce) {
    rd->InsertVideoPostLast(BaseVideoPost::Alloc(otherEffect));
    rd->InsertVideoPostLast(BaseVideoPost::Alloc(otherEffect));
    ASSERT_EQ(Effect(), nullptr);

    BaseObject* cam = AddCamera();
    ASSERT_NE(AddTag(cam), nullptr);
    // Two unrelated effects plus the one the tag added make 3, and the added one must be third,
    // after the existing ones.
    EXPECT_EQ(VideoPostCount(rd), 3);
    BaseVideoPost* last = rd->GetFirstVideoPost()->GetNext()->GetNext();
    EXPECT_EQ(last->GetType(), ID_OVRIN360CAMVP);
    EXPECT_EQ(Effect(), last);

    // A second tag on another camera finds the effect already present, so the count stays at 3.
    ASSERT_NE(AddTag(AddCamera()), nullptr);
    EXPECT_EQ(VideoPostCount(rd), 3);
}

// With no active document, allocating the tag fails and returns null.
TEST_F(TagSettings, WithoutADocumentNoTagIsMade) {
    SetActiveDocument(nullptr);
    BaseTag* tag = BaseTag::Alloc(ID_OVRINTAG);
    EXPECT_EQ(tag, nullptr);
    BaseTag::Free(tag);
}

// The stereo switch is written to RENDERDATA_STEREO in the render settings, not to the tag's
// container.
TEST_F(TagSettings, StereoSwitchLivesInTheRenderSettings) {
    BaseTag* tag = AddTag(AddCamera());
    BaseVideoPost* vp = Effect();
    ASSERT_NE(vp, nullptr);
    const UInt32 vpDirty = vp->GetDirty(DIRTYFLAGS_DESCRIPTION);

    Set(tag, OVRINTAG_STEREO, GeData(true));
    EXPECT_TRUE(rd->GetDataInstance()->GetBool(RENDERDATA_STEREO));
    EXPECT_FALSE(tag->GetDataInstance()->GetBool(OVRINTAG_STEREO)); // not stored in the tag
    // Exactly one bump of the effect's description dirty count per write, so its view is rebuilt.
    EXPECT_EQ(vp->GetDirty(DIRTYFLAGS_DESCRIPTION), vpDirty + 1);
    // Other render settings are kept.
    EXPECT_EQ(rd->GetDataInstance()->GetFloat(RENDERDATA_WIDTH), 800.0);

    // Read back from the render settings, whatever the tag holds.
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, false);
    // Reading through the tag follows the render settings: false reads as 0 and true as 1.
    EXPECT_EQ(Get(tag, OVRINTAG_STEREO).GetInt32(), 0);
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    EXPECT_EQ(Get(tag, OVRINTAG_STEREO).GetInt32(), 1);
}

// Both Syphon parameters are stored on the tag's render effect. The tag's own container keeps 0
// for both.
TEST_F(TagSettings, SyphonSettingsLiveInTheRenderEffect) {
    BaseTag* tag = AddTag(AddCamera());
    BaseVideoPost* vp = Effect();
    ASSERT_NE(vp, nullptr);
    const UInt32 vpDirty = vp->GetDirty(DIRTYFLAGS_DESCRIPTION);

    Set(tag, OVRINTAG_SYPHON, GeData(Int32(7)));
    Set(tag, OVRINTAG_SYPHON_MODE, GeData(Int32(3)));
    // The switch is stored as a boolean, so the 7 written through the tag reads back as 1. The
    // mode keeps its value, 3.
    EXPECT_EQ(vp->GetDataInstance()->GetInt32(OVRINVP_SYPHON), 1);
    EXPECT_EQ(vp->GetDataInstance()->GetInt32(OVRINVP_SYPHON_MODE), 3);
    // Two writes give two bumps of the effect's description dirty count, one per Set.
    EXPECT_EQ(vp->GetDirty(DIRTYFLAGS_DESCRIPTION), vpDirty + 2);
    EXPECT_EQ(tag->GetDataInstance()->GetInt32(OVRINTAG_SYPHON), 0);
    EXPECT_EQ(tag->GetDataInstance()->GetInt32(OVRINTAG_SYPHON_MODE), 0);

    vp->GetDataInstance()->SetBool(OVRINVP_SYPHON, false);
    vp->GetDataInstance()->SetInt32(OVRINVP_SYPHON_MODE, 1);
    // Reads through the tag come from the effect, whatever was written before.
    EXPECT_EQ(Get(tag, OVRINTAG_SYPHON).GetInt32(), 0);
    EXPECT_EQ(Get(tag, OVRINTAG_SYPHON_MODE).GetInt32(), 1);
}

// Stereo values set on the tag are copied into the host camera's container. The tag keeps its own
// copy as well.
TEST_F(TagSettings, StereoSettingsAreMirroredIntoTheCamera) {
    BaseObject* cam = AddCamera();
    BaseTag* tag = AddTag(cam);
    const BaseContainer& camData = *cam->GetDataInstance();

    UInt32 dirty = cam->GetDirty(DIRTYFLAGS_DATA);
    Set(tag, OVRINTAG_STEREO_EYE_SEPARATION, GeData(8.0));
    EXPECT_EQ(camData.GetFloat(CAMERA_STEREO_EYE_SEPARATION), 8.0);
    // A changed value marks the camera's data dirty once. Writing the same 8.0 again leaves the
    // counter unchanged.
    EXPECT_EQ(cam->GetDirty(DIRTYFLAGS_DATA), dirty + 1);
    Set(tag, OVRINTAG_STEREO_EYE_SEPARATION, GeData(8.0)); // the same value: camera untouched
    EXPECT_EQ(cam->GetDirty(DIRTYFLAGS_DATA), dirty + 1);
    EXPECT_EQ(tag->GetDataInstance()->GetFloat(OVRINTAG_STEREO_EYE_SEPARATION), 8.0);

    dirty = cam->GetDirty(DIRTYFLAGS_DATA);
    // Convergence maps to the camera's zero-parallax value. Two identical writes still give a
    // single dirty bump.
    Set(tag, OVRINTAG_STEREO_CONVERGENCE, GeData(250.0));
    Set(tag, OVRINTAG_STEREO_CONVERGENCE, GeData(250.0));
    EXPECT_EQ(camData.GetFloat(CAMERA_STEREO_ZERO_PARALLAX), 250.0);
    EXPECT_EQ(cam->GetDirty(DIRTYFLAGS_DATA), dirty + 1);
    EXPECT_EQ(tag->GetDataInstance()->GetFloat(OVRINTAG_STEREO_CONVERGENCE), 250.0);

    // The camera stores the mode as an Int32 with its own numbering: tag mode 3 becomes camera
    // mode 1, while 0 stays 0. The tag keeps the 3.
    Set(tag, OVRINTAG_STEREO_CONVERGENCE_MODE, GeData(Int32(3)));
    EXPECT_EQ(camData.GetDataPointer(CAMERA_STEREO_CONVERGENCE_MODE)->GetType(), DA_LONG);
    EXPECT_EQ(camData.GetInt32(CAMERA_STEREO_CONVERGENCE_MODE), 1);
    EXPECT_EQ(tag->GetDataInstance()->GetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE), 3);
    Set(tag, OVRINTAG_STEREO_CONVERGENCE_MODE, GeData(Int32(0)));
    EXPECT_EQ(camData.GetInt32(CAMERA_STEREO_CONVERGENCE_MODE), 0);
}

// On a non-camera object nothing is copied, so the camera ids stay absent from the null's
// container.
TEST_F(TagSettings, ATagOnAnotherObjectMirrorsNothing) {
    BaseObject* null = AddNull();
    BaseTag* tag = AddTag(null);
    Set(tag, OVRINTAG_STEREO_EYE_SEPARATION, GeData(8.0));
    Set(tag, OVRINTAG_STEREO_CONVERGENCE_MODE, GeData(Int32(1)));
    EXPECT_EQ(null->GetDataInstance()->GetDataPointer(CAMERA_STEREO_EYE_SEPARATION), nullptr);
    EXPECT_EQ(null->GetDataInstance()->GetDataPointer(CAMERA_STEREO_CONVERGENCE_MODE), nullptr);
}

// Changing the projection rebuilds the effect's description once. The tag stores the cubemap
// choice as 3.
TEST_F(TagSettings, ProjectionChangeRebuildsTheRenderEffectsView) {
    BaseTag* tag = AddTag(AddCamera());
    BaseVideoPost* vp = Effect();
    const UInt32 vpDirty = vp->GetDirty(DIRTYFLAGS_DESCRIPTION);
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_CUBEMAP)));
    EXPECT_EQ(vp->GetDirty(DIRTYFLAGS_DESCRIPTION), vpDirty + 1);
    EXPECT_EQ(tag->GetDataInstance()->GetInt32(OVRINTAG_PROJECTION), 3);
}

// The preview parameter reads as bitmap button data that names this tag and the preview's own id,
// with a dirty count of 0.
TEST_F(TagSettings, SeparationPreviewIsABitmapButton) {
    BaseTag* tag = AddTag(AddCamera());
    const GeData v = Get(tag, OVRINTAG_SEPARATION_MAP_PREVIEW);
    auto* button =
        static_cast<BitmapButtonStruct*>(v.GetCustomDataType(CUSTOMDATATYPE_BITMAPBUTTON));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->op, tag);
    EXPECT_EQ(button->id, DescID(OVRINTAG_SEPARATION_MAP_PREVIEW));
    EXPECT_EQ(button->dirty, 0);
}

// Each case sets all three inputs, so state left over from the previous case does not leak into
// the next. Tracing the table: with the effect off nothing is enabled, not even the tag switch or
// the host's priority parameter. With the tag off only the switch stays editable. In mono the eye
// separation is disabled. The vertical panorama field of view is disabled in all four cases.
TEST_F(TagSettings, EnablingFollowsTheRenderEffectTheTagAndTheStereoSwitch) {
    BaseTag* tag = AddTag(AddCamera());
    BaseVideoPost* vp = Effect();
    auto enabled = [&](Int32 id) {
        return tag->GetEnabling(DescID(id), GeData(), DESCFLAGS_ENABLE_NONE, nullptr);
    };
    struct Case {
        const char* name;
        Bool effectOff, tagOff, stereo;
        Bool enabledSwitch, projection, eyeSeparation, hostParameter;
    };
    const Case cases[] = {
        {"all on, mono", false, false, false, true, true, false, true},
        {"all on, stereo", false, false, true, true, true, true, true},
        {"tag off", false, true, true, true, false, false, false},
        {"effect off", true, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        if (c.effectOff)
            vp->SetBit(BIT_VPDISABLED);
        else
            vp->DelBit(BIT_VPDISABLED);
        tag->GetDataInstance()->SetBool(OVRINTAG_ENABLED, !c.tagOff);
        rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, c.stereo);
        EXPECT_EQ(enabled(OVRINTAG_ENABLED), c.enabledSwitch);
        EXPECT_EQ(enabled(OVRINTAG_PROJECTION), c.projection);
        EXPECT_EQ(enabled(OVRINTAG_STEREO_EYE_SEPARATION), c.eyeSeparation);
        EXPECT_EQ(enabled(EXPRESSION_PRIORITY), c.hostParameter);
        EXPECT_FALSE(enabled(OVRINTAG_PANORAMA_VFOV));
    }
}

// The Syphon mode is disabled until the effect's OVRINVP_SYPHON is switched on.
TEST_F(TagSettings, SyphonModeIsEditableWhileTheRenderEffectPublishes) {
    BaseTag* tag = AddTag(AddCamera());
    auto enabled = [&] {
        return tag->GetEnabling(DescID(OVRINTAG_SYPHON_MODE), GeData(), DESCFLAGS_ENABLE_NONE,
                                nullptr);
    };
    EXPECT_FALSE(enabled());
    Effect()->GetDataInstance()->SetBool(OVRINVP_SYPHON, true);
    EXPECT_TRUE(enabled());
}

} // namespace

namespace {

// Stringizes the id so the table can compare the description's symbol name with the identifier
// used in code.
#define ENTRY(id, dtype)                                                                           \
    { id, #id, dtype }
// One expected description entry: numeric id, symbol text and required data type.
struct DescEntry {
    Int32 id;
    const char* symbol;
    Int32 dtype;
};

// Every identifier of the tag, with the type its description entry must have.
const DescEntry tagEntries[] = {
    ENTRY(OVRINTAG_ENABLED, DTYPE_BOOL),
    ENTRY(OVRINTAG_VP_NOTICE, DTYPE_STATICTEXT),
    ENTRY(OVRINTAG_GROUP_CAMERA, DTYPE_GROUP),
    ENTRY(OVRINTAG_PROTECT_CAMERA, DTYPE_BOOL),
    ENTRY(OVRINTAG_EDITOR_RENDER, DTYPE_BOOL),
    ENTRY(OVRINTAG_EDITOR_RENDER_VIEW, DTYPE_BOOL),
    ENTRY(OVRINTAG_PROJECTION, DTYPE_LONG),
    ENTRY(OVRINTAG_DOME_GROUP, DTYPE_GROUP),
    ENTRY(OVRINTAG_DOME_FOV, DTYPE_REAL),
    ENTRY(OVRINTAG_DOME_RENDER_SETTINGS, DTYPE_BUTTON),
    ENTRY(OVRINTAG_PANORAMA_GROUP, DTYPE_GROUP),
    ENTRY(OVRINTAG_PANORAMA_PARTIAL, DTYPE_BOOL),
    ENTRY(OVRINTAG_PANORAMA_HFOV, DTYPE_REAL),
    ENTRY(OVRINTAG_PANORAMA_VFOV, DTYPE_REAL),
    ENTRY(OVRINTAG_PANORAMA_LAT_MIN, DTYPE_REAL),
    ENTRY(OVRINTAG_PANORAMA_LAT_MAX, DTYPE_REAL),
    ENTRY(OVRINTAG_CYLINDER_GROUP, DTYPE_GROUP),
    ENTRY(OVRINTAG_CYLINDER_ORIENTATION, DTYPE_LONG),
    ENTRY(OVRINTAG_CYLINDER_FOV, DTYPE_REAL),
    ENTRY(OVRINTAG_CYLINDER_HEIGHT, DTYPE_REAL),
    ENTRY(OVRINTAG_CYLINDER_RADIUS, DTYPE_REAL),
    ENTRY(OVRINTAG_CUBEMAP_GROUP, DTYPE_GROUP),
    ENTRY(OVRINTAG_CUBEMAP_RENDER_SETTINGS, DTYPE_BUTTON),
    ENTRY(OVRINTAG_GROUP_STEREO, DTYPE_GROUP),
    ENTRY(OVRINTAG_STEREO, DTYPE_BOOL),
    ENTRY(OVRINTAG_STEREO_EYE_SEPARATION, DTYPE_REAL),
    ENTRY(OVRINTAG_STEREO_CONVERGENCE, DTYPE_REAL),
    ENTRY(OVRINTAG_STEREO_CONVERGENCE_MODE, DTYPE_LONG),
    ENTRY(OVRINTAG_DOME_AXIS, DTYPE_LONG),
    ENTRY(OVRINTAG_STEREO_AXIS, DTYPE_LONG),
    ENTRY(OVRINTAG_STEREO_PREVIEW, DTYPE_BOOL),
    ENTRY(OVRINTAG_STEREO_PREVIEW_LATITUDE, DTYPE_REAL),
    ENTRY(OVRINTAG_STEREO_PREVIEW_LONGITUDE, DTYPE_REAL),
    ENTRY(OVRINTAG_GROUP_SEPARATION_MAP, DTYPE_GROUP),
    ENTRY(OVRINTAG_SEPARATION_MAP, DTYPE_BOOL),
    ENTRY(OVRINTAG_SEPARATION_MAP_STRENGTH, DTYPE_REAL),
    ENTRY(OVRINTAG_SEPARATION_MAP_PREVIEW, CUSTOMDATATYPE_BITMAPBUTTON),
    ENTRY(OVRINTAG_SEPARATION_MAP_SHADER, DTYPE_BASELISTLINK),
    ENTRY(OVRINTAG_STEREO_RENDER_SETTINGS, DTYPE_BUTTON),
    ENTRY(OVRINTAG_GROUP_OUTPUT, DTYPE_GROUP),
    ENTRY(OVRINTAG_ASPECT, DTYPE_REAL),
    ENTRY(OVRINTAG_STEREO_ASPECT, DTYPE_REAL),
    ENTRY(OVRINTAG_ASPECT_LABEL, DTYPE_STRING),
    ENTRY(OVRINTAG_STEREO_ASPECT_LABEL, DTYPE_STRING),
    ENTRY(OVRINTAG_ASPECT_TEXT, DTYPE_STATICTEXT),
    ENTRY(OVRINTAG_STEREO_ASPECT_TEXT, DTYPE_STATICTEXT),
    ENTRY(OVRINTAG_FIT_HEIGHT, DTYPE_BUTTON),
    ENTRY(OVRINTAG_FIT_WIDTH, DTYPE_BUTTON),
    ENTRY(OVRINTAG_GROUP_SYPHON, DTYPE_GROUP),
    ENTRY(OVRINTAG_SYPHON, DTYPE_BOOL),
    ENTRY(OVRINTAG_SYPHON_MODE, DTYPE_LONG),
    ENTRY(OVRINTAG_GROUP_EDITOR, DTYPE_GROUP),
    ENTRY(OVRINTAG_PRESET, DTYPE_LONG),
    ENTRY(OVRINTAG_STEREO_PREVIEW_PAD, DTYPE_VECTOR),
    ENTRY(OVRINTAG_EDITOR_CUBE_FACE, DTYPE_LONG),
};
#undef ENTRY

// Loads the tag's description resource. Each listed id must be present under the same symbol and
// with the listed type.
TEST_F(TagSettings, DescriptionNamesEveryParameter) {
    Description d;
    ASSERT_TRUE(d.LoadDescription(ID_OVRINTAG));
    Int32 checked = 0;
    for (const DescEntry& e : tagEntries) {
        const Description::Entry* found = d.FindEntry(e.id);
        ASSERT_NE(found, nullptr) << e.symbol;
        EXPECT_EQ(found->symbol, String(e.symbol));
        EXPECT_EQ(found->dtype, e.dtype) << e.symbol;
        ++checked;
    }
    EXPECT_EQ(checked, 55); // 1000..1054
    // The pad is attached by the widget's resource symbol.
    EXPECT_EQ(d.FindEntry(OVRINTAG_STEREO_PREVIEW_PAD)->properties.GetString(DESC_CUSTOMGUI),
              String("XYPAD"));
}

// Cubemap projection, stereo on and side-by-side output while the effect is enabled. Only the
// cubemap group shows, the notice is hidden and the pad is visible.
TEST_F(TagSettings, DescriptionShowsTheProjectionsGroupAndTheNoticeWhileTheEffectIsOff) {
    BaseTag* tag = AddTag(AddCamera());
    tag->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_CUBEMAP);
    // Stale labels from an older scene: the view shows the ones computed now.
    tag->GetDataInstance()->SetString(OVRINTAG_ASPECT_LABEL, "4:3 cross");
    tag->GetDataInstance()->SetString(OVRINTAG_STEREO_ASPECT_LABEL, "8:3 side by side");
    Set(rd, RENDERDATA_STEREO, GeData(true));
    Set(Effect(), OVRINVP_STEREO_OUTPUT, GeData(Int32(OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE)));
    // A parameter missing from the description fails the expectation and then counts as not
    // hidden.
    auto hidden = [](const Description& d, Int32 id) {
        const BaseContainer* bc = d.GetParameter(DescID(id));
        EXPECT_NE(bc, nullptr) << id;
        return bc && bc->GetBool(DESC_HIDE);
    };

    Description d;
    ASSERT_TRUE(tag->GetDescription(&d, DESCFLAGS_DESC_NONE));
    EXPECT_TRUE(hidden(d, OVRINTAG_VP_NOTICE));
    EXPECT_TRUE(hidden(d, OVRINTAG_DOME_GROUP));
    EXPECT_TRUE(hidden(d, OVRINTAG_PANORAMA_GROUP));
    EXPECT_TRUE(hidden(d, OVRINTAG_CYLINDER_GROUP));
    EXPECT_FALSE(hidden(d, OVRINTAG_CUBEMAP_GROUP));
    EXPECT_TRUE(hidden(d, OVRINTAG_DOME_AXIS));
    EXPECT_FALSE(hidden(d, OVRINTAG_STEREO_PREVIEW_PAD));
    // The aspect texts are computed from the current settings, not copied from the stale labels
    // stored above.
    EXPECT_EQ(d.GetParameter(DescID(OVRINTAG_ASPECT_TEXT))->GetString(DESC_SHORT_NAME),
              String("4:3 (cross horizontal)"));
    EXPECT_EQ(d.GetParameter(DescID(OVRINTAG_STEREO_ASPECT_TEXT))->GetString(DESC_SHORT_NAME),
              String("8:3 (horizontal)"));

    // With the effect disabled, dome projection and stereo preview off, the notice and the dome
    // group show. The cubemap group and the pad are hidden.
    Effect()->SetBit(BIT_VPDISABLED);
    tag->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    tag->GetDataInstance()->SetBool(OVRINTAG_STEREO_PREVIEW, false);
    // The same Description object is filled again; the checks read only the state after this
    // second call.
    ASSERT_TRUE(tag->GetDescription(&d, DESCFLAGS_DESC_NONE));
    EXPECT_FALSE(hidden(d, OVRINTAG_VP_NOTICE));
    EXPECT_FALSE(hidden(d, OVRINTAG_DOME_GROUP));
    EXPECT_TRUE(hidden(d, OVRINTAG_CUBEMAP_GROUP));
    EXPECT_FALSE(hidden(d, OVRINTAG_DOME_AXIS));
    EXPECT_TRUE(hidden(d, OVRINTAG_STEREO_PREVIEW_PAD));
}

// After the effect is freed, Effect() finds none. Building the tag's description must add a new
// one.
TEST_F(TagSettings, DescriptionAddsAMissingRenderEffect) {
    BaseTag* tag = AddTag(AddCamera());
    BaseVideoPost* vp = Effect();
    BaseVideoPost::Free(vp);
    ASSERT_EQ(Effect(), nullptr);
    Description d;
    ASSERT_TRUE(tag->GetDescription(&d, DESCFLAGS_DESC_NONE));
    EXPECT_NE(Effect(), nullptr);
}

// Icons are 32 pixels wide and every side image is 64 by 64.
TEST_F(TagSettings, IconsAndSideImagesComeFromTheResourceFolder) {
    BaseTag* tag = AddTag(AddCamera());
    const OvrinTag* data = tag->GetNodeData<OvrinTag>();
    EXPECT_EQ(data->iconOn->GetBw(), 32);
    EXPECT_EQ(data->iconOff->GetBw(), 32);
    // The two icons differ: the inactive one is grey.
    EXPECT_FALSE(*data->iconOn == *data->iconOff);
    for (const BaseBitmap* side : data->sideBitmaps) {
        EXPECT_EQ(side->GetBw(), 64);
        EXPECT_EQ(side->GetBh(), 64);
    }
}

// The plugin path points at a folder with no resources, so every image load fails and is reported
// on the console.
TEST_F(TagSettings, MissingImagesAreLoggedAndLeaveTheBitmapsEmpty) {
    const std::string empty = testing::TempDir() + "ovrin_no_resources";
    host::SetPluginPath(Filename(String(empty)));
    std::vector<std::string> lines;
    BaseTag* tag = nullptr;
    {
        host::ConsoleCapture capture;
        tag = AddTag(AddCamera());
        // Lines are taken inside the block so only output from creating the tag is captured.
        lines = capture.Lines();
    }
    // The path is restored before any assertion can end the test, so later tests load from the
    // real folder.
    host::SetPluginPath(Filename(testPluginDir));
    ASSERT_NE(tag, nullptr); // the tag is still made

    const char* files[8] = {"ovrintag_off.tif", "ovrintag.tif", "side_F.png", "side_B.png",
                            "side_L.png",       "side_R.png",   "side_U.png", "side_D.png"};
    // One line per image, in load order: the off icon, the on icon, then the six sides F, B, L, R,
    // U, D.
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(lines[i],
                  "--- Ovrin360Cam: >>> ERROR loadign bmp [" + empty + "/res/" + files[i] + "]");
    const OvrinTag* data = tag->GetNodeData<OvrinTag>();
    // Failed loads leave the bitmaps empty rather than null, so the tag can still be used.
    EXPECT_TRUE(data->iconOn->IsEmpty());
    EXPECT_TRUE(data->sideBitmaps[5]->IsEmpty());
}

} // namespace
