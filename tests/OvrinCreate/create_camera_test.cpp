// The six creation commands, run by id through the host's command registry after the plug-in
// registered them, as the menu runs them.
#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_general.h"
#include "c4d_plugin.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "host_events.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"

#include "support/plugin_start.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What each command promises, in the terms a test can see.
struct Expected {
    const char* name;
    Int32 id;
    Int32 projection;
    Int32 domeAxis; // -1: the tag's default
    Int32 stereoAxis;
    Float domeFov; // the tag's default π unless set
    bool pad;      // the preview pad at (0.5, 0.5, 1)
    bool protect;
    Float focus;     // 0: the camera keeps its own
    Vector rotation; // for a new camera
    Vector position; // for a new camera (at the origin)
};

// Only fulldome sets protect, so only it expects a second, protection tag. A focus of 0 (panorama,
// cylindrical) means the camera's default focus is expected. Little planet alone moves a new
// camera to y = 200.
const Expected presets[] = {
    {"fulldome", ID_OVRINCREATE_FULLDOME, 1, 1, 2, PI, true, true, 8, Vector(0, PI05, 0), Vector()},
    {"fisheye", ID_OVRINCREATE_FISHEYE, 1, 0, 3, PI, true, false, 8, Vector(), Vector()},
    {"little planet", ID_OVRINCREATE_LITTLEPLANET, 1, 0, 3, 5.497786998748779, true, false, 8,
     Vector(0, -PI05, 0), Vector(0, 200, 0)},
    {"panorama", ID_OVRINCREATE_PANORAMA, 0, -1, 2, PI, false, false, 0, Vector(), Vector()},
    {"cylindrical", ID_OVRINCREATE_CYLINDRICAL, 2, -1, 2, PI, false, false, 0, Vector(), Vector()},
    {"cubemap", ID_OVRINCREATE_CUBEMAP, 3, -1, 2, PI, false, false, 18, Vector(), Vector()},
};

// The plug-in starts once for the suite and its registrations are cleared after. Each test gets a
// new active document and zeroed event counts.
class CreateCommands : public testing::Test {
protected:
    static void SetUpTestSuite() { StartPluginLinkedIn(); }
    static void TearDownTestSuite() { host::ClearPlugins(); }

    void SetUp() override {
        doc = BaseDocument::Alloc();
        // Commands act on the active document, so the new one is made active before anything runs.
        SetActiveDocument(doc);
        host::ResetEvents();
    }
    void TearDown() override {
        // Injected allocation failures are cleared before the document is freed, so none of them
        // reaches the next test.
        host::ClearFailures();
        SetActiveDocument(nullptr);
        BaseDocument::Free(doc);
    }

    BaseObject* Add(Int32 type, const Vector& pos = Vector()) {
        BaseObject* op = BaseObject::Alloc(type);
        op->SetRelPos(pos);
        // Insertion with no parent or predecessor puts the object first, so the newest object
        // leads the list.
        doc->InsertObject(op, nullptr, nullptr);
        return op;
    }
    // Runs the command id as the menu does; its answer.
    static Bool Run(Int32 id) { return host::RunCommand(id); }

    static std::vector<BaseTag*> Tags(const BaseObject* op) {
        std::vector<BaseTag*> tags;
        for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext())
            tags.push_back(t);
        return tags;
    }
    Int32 ObjectCount() const {
        Int32 n = 0;
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
            ++n;
        return n;
    }

    BaseDocument* doc = nullptr;
};

TEST_F(CreateCommands, EachPresetMakesANewFirstCameraWithItsTagValuesAndCameraChanges) {
    int checked = 0;
    for (const Expected& e : presets) {
        SCOPED_TRACE(e.name);
        // A fresh document for each preset keeps the undo count and add events at zero before each
        // run.
        TearDown();
        SetUp();
        // The existing null shows that the new camera is inserted in front of it, as the first
        // object.
        BaseObject* other = Add(Onull);
        ASSERT_TRUE(Run(e.id));
        auto* camera = static_cast<CameraObject*>(doc->GetFirstObject());
        ASSERT_NE(camera, other);
        ASSERT_EQ(camera->GetType(), Ocamera);
        EXPECT_EQ(camera->GetNext(), other);

        const std::vector<BaseTag*> tags = Tags(camera);
        // Fulldome adds a protection tag after the Ovrin tag; every other preset adds only the
        // Ovrin tag.
        ASSERT_EQ(tags.size(), e.protect ? 2u : 1u);
        BaseTag* tag = tags[0];
        EXPECT_EQ(tag->GetType(), ID_OVRINTAG);
        if (e.protect) {
            EXPECT_EQ(tags[1]->GetType(), Tprotection);
        }
        EXPECT_EQ(doc->GetActiveTag(), tag);
        EXPECT_TRUE(tag->GetBit(BIT_ACTIVE));

        const BaseContainer& bc = *tag->GetDataInstance();
        EXPECT_EQ(bc.GetInt32(OVRINTAG_PRESET), e.id);
        EXPECT_EQ(bc.GetInt32(OVRINTAG_PROJECTION), e.projection);
        // A dome axis of -1 in the table stands for the tag's default, which reads back as 0.
        EXPECT_EQ(bc.GetInt32(OVRINTAG_DOME_AXIS), e.domeAxis < 0 ? 0 : e.domeAxis);
        EXPECT_EQ(bc.GetInt32(OVRINTAG_STEREO_AXIS), e.stereoAxis);
        EXPECT_EQ(bc.GetFloat(OVRINTAG_DOME_FOV), e.domeFov); // exactly
        EXPECT_EQ(bc.GetVector(OVRINTAG_STEREO_PREVIEW_PAD),
                  e.pad ? Vector(0.5, 0.5, 1.0) : Vector(0.5, 0.5, 0));
        EXPECT_EQ(bc.GetBool(OVRINTAG_PROTECT_CAMERA), e.protect);

        // When the preset sets no focus, the camera is compared against a newly built camera's
        // focus.
        const Float defaultFocus = CameraObject().GetFocus();
        EXPECT_EQ(camera->GetFocus(), e.focus > 0 ? e.focus : defaultFocus);
        EXPECT_EQ(camera->GetRelRot(), e.rotation);
        EXPECT_EQ(camera->GetRelPos(), e.position);

        // Each run must make exactly one undo step and send exactly one add event.
        EXPECT_EQ(doc->GetUndoCount(), 1);
        EXPECT_EQ(host::RecordedEvents().eventAdds, 1);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

TEST_F(CreateCommands, ASelectedCameraGetsTheTagFirstEvenWhenItCarriesOneAlready) {
    BaseObject* camera = Add(Ocamera, Vector(5, 6, 7));
    // The old tag ends up second: the new tag goes in ahead of it and becomes the active tag, and
    // the camera keeps its position.
    BaseTag* old = camera->MakeTag(ID_OVRINTAG);
    ASSERT_NE(old, nullptr);
    doc->SetActiveObject(camera);
    ASSERT_TRUE(Run(ID_OVRINCREATE_FISHEYE));
    EXPECT_EQ(ObjectCount(), 1);
    const std::vector<BaseTag*> tags = Tags(camera);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1], old);
    EXPECT_EQ(doc->GetActiveTag(), tags[0]);
    EXPECT_EQ(tags[0]->GetDataInstance()->GetInt32(OVRINTAG_PRESET), ID_OVRINCREATE_FISHEYE);
    EXPECT_EQ(camera->GetRelPos(), Vector(5, 6, 7));
}

TEST_F(CreateCommands, ANonCameraOrNothingSelectedGetsANewFirstCamera) {
    BaseObject* light = Add(Olight);
    // Both passes share one document, so only the change in object count is checked, and the light
    // never gets a tag.
    for (BaseObject* selected : {light, static_cast<BaseObject*>(nullptr)}) {
        SCOPED_TRACE(selected ? "a light selected" : "nothing selected");
        doc->SetActiveObject(selected);
        const Int32 before = ObjectCount();
        ASSERT_TRUE(Run(ID_OVRINCREATE_PANORAMA));
        EXPECT_EQ(ObjectCount(), before + 1);
        BaseObject* first = doc->GetFirstObject();
        EXPECT_EQ(first->GetType(), Ocamera);
        EXPECT_EQ(Tags(first).size(), 1u);
        EXPECT_TRUE(Tags(light).empty());
    }
}

TEST_F(CreateCommands, TheLittlePlanetLiftsOnlyACameraExactlyAtTheOrigin) {
    const struct {
        Vector at, after;
    } cases[] = {
        {Vector(0, 0, 0), Vector(0, 200, 0)},
        {Vector(0, 0, 1e-9), Vector(0, 0, 1e-9)},
        {Vector(300, 50, -20), Vector(300, 50, -20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        BaseObject* camera = Add(Ocamera, c.at);
        doc->SetActiveObject(camera);
        ASSERT_TRUE(Run(ID_OVRINCREATE_LITTLEPLANET));
        EXPECT_EQ(camera->GetRelPos(), c.after);
        EXPECT_EQ(camera->GetRelRot(), Vector(0, -PI05, 0));
        // Looking straight down.
        EXPECT_NEAR(camera->GetMg().axisZ.y, -1.0, 1e-12);
    }
}

// These presets change neither position, rotation nor focus of a selected camera, which matches
// focus 0 and zero vectors in their preset rows.
TEST_F(CreateCommands, PanoramaAndCylindricalLeaveTheSelectedCameraAsItWas) {
    for (Int32 id : {ID_OVRINCREATE_PANORAMA, ID_OVRINCREATE_CYLINDRICAL}) {
        SCOPED_TRACE(id);
        auto* camera = static_cast<CameraObject*>(Add(Ocamera, Vector(0, 0, 0)));
        camera->SetRelRot(Vector(0.3, 0.2, 0.1));
        camera->SetFocus(50);
        doc->SetActiveObject(camera);
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(camera->GetRelPos(), Vector(0, 0, 0));
        EXPECT_EQ(camera->GetRelRot(), Vector(0.3, 0.2, 0.1));
        EXPECT_EQ(camera->GetFocus(), 50);
        EXPECT_EQ(Tags(camera).size(), 1u);
    }
}

// Twelve runs: six presets, each run once with the camera selected and once with the light
// selected.
TEST_F(CreateCommands, OneUndoTakesBackTheTagTheNewCameraAndEveryCameraChange) {
    int checked = 0;
    for (const Expected& e : presets) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << e.name << (selected ? ", selected camera" : ""));
            TearDown();
            SetUp();
            BaseObject* light = Add(Olight);
            auto* camera = static_cast<CameraObject*>(Add(Ocamera, Vector(0, 0, 0)));
            camera->SetRelRot(Vector(0.3, 0.2, 0.1));
            camera->SetFocus(50);
            camera->GetDataInstance()->SetBool(CAMERA_DRAW_VIEW_CONE, true);
            // The render effect with a custom mask (the little planet turns it off).
            BaseVideoPost* effect = BaseVideoPost::Alloc(ID_OVRIN360CAMVP);
            ASSERT_TRUE(effect);
            doc->GetActiveRenderData()->InsertVideoPostLast(effect);
            // A custom mask is set so the undo check can see it restored after the little planet
            // run changes it.
            effect->GetDataInstance()->SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_CUSTOM);
            doc->SetActiveObject(selected ? camera : light);
            ASSERT_TRUE(Run(e.id));
            // A selected camera gets the tag in place; otherwise a new camera is made, which gives
            // three objects.
            ASSERT_EQ(ObjectCount(), selected ? 2 : 3);

            ASSERT_TRUE(doc->DoUndo());
            EXPECT_EQ(ObjectCount(), 2);
            EXPECT_EQ(doc->GetFirstObject(), camera);
            EXPECT_TRUE(Tags(camera).empty());
            EXPECT_EQ(camera->GetRelPos(), Vector(0, 0, 0));
            EXPECT_EQ(camera->GetRelRot(), Vector(0.3, 0.2, 0.1));
            EXPECT_EQ(camera->GetFocus(), 50);
            EXPECT_TRUE(camera->GetDataInstance()->GetBool(CAMERA_DRAW_VIEW_CONE));
            EXPECT_EQ(effect->GetDataInstance()->GetInt32(OVRINVP_DOME_MASK),
                      OVRINVP_DOME_MASK_CUSTOM);
            EXPECT_FALSE(doc->DoUndo()); // it was one step
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12);
}

TEST_F(CreateCommands, TheFulldomeCameraStaysProtectedThroughEvaluationsAndUndoesInOneStep) {
    auto* camera = static_cast<CameraObject*>(Add(Ocamera));
    doc->SetActiveObject(camera);
    ASSERT_TRUE(Run(ID_OVRINCREATE_FULLDOME));
    BaseTag* tag = camera->GetFirstTag();
    ASSERT_EQ(tag->GetType(), ID_OVRINTAG);
    // Two evaluations must not add a second protection tag; exactly one remains afterwards.
    for (int evaluation = 0; evaluation < 2; ++evaluation)
        ASSERT_TRUE(doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE));
    EXPECT_TRUE(tag->GetDataInstance()->GetBool(OVRINTAG_PROTECT_CAMERA));
    int protections = 0;
    for (BaseTag* t : Tags(camera))
        protections += t->GetType() == Tprotection;
    EXPECT_EQ(protections, 1);

    // One undo removes both the Ovrin tag and the protection tag.
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_TRUE(Tags(camera).empty());
}

TEST_F(CreateCommands, FisheyeAndFulldomeDifferOnlyInAxesRotationAndProtection) {
    BaseContainer tagOf[2], cameraOf[2];
    Vector rotationOf[2];
    const Int32 ids[2] = {ID_OVRINCREATE_FISHEYE, ID_OVRINCREATE_FULLDOME};
    for (int i = 0; i < 2; ++i) {
        TearDown();
        SetUp();
        ASSERT_TRUE(Run(ids[i]));
        BaseObject* camera = doc->GetFirstObject();
        tagOf[i] = camera->GetFirstTag()->GetData();
        cameraOf[i] = camera->GetData();
        rotationOf[i] = camera->GetRelRot();
    }
    // The camera containers must match exactly; only the rotation set on the object differs.
    EXPECT_EQ(cameraOf[0], cameraOf[1]);
    EXPECT_NE(rotationOf[0], rotationOf[1]);
    // Leave out what may differ; everything else must be the same.
    for (BaseContainer& bc : tagOf) {
        for (Int32 id : {Int32(OVRINTAG_DOME_AXIS), Int32(OVRINTAG_STEREO_AXIS),
                         Int32(OVRINTAG_PROTECT_CAMERA), Int32(OVRINTAG_PRESET)})
            bc.RemoveData(id);
    }
    EXPECT_EQ(tagOf[0], tagOf[1]);
    // Guards against both containers being nearly empty, which would make the equality above prove
    // little.
    ASSERT_GT(tagOf[0].GetCount(), 10);
}

TEST_F(CreateCommands, FailuresAnswerFalseAndLeaveNoOpenUndoGroup) {
    // No document.
    CommandData* command = host::FindPlugin(ID_OVRINCREATE_FULLDOME)->command.get();
    // A null document makes Execute answer false.
    EXPECT_FALSE(command->Execute(nullptr));

    // No camera can be made: nothing changes.
    host::FailAllocation(Ocamera);
    EXPECT_FALSE(Run(ID_OVRINCREATE_FULLDOME));
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    host::ClearFailures();

    // No tag can be made: the camera made before stays, and one undo removes it.
    host::FailAllocation(ID_OVRINTAG);
    EXPECT_FALSE(Run(ID_OVRINCREATE_CUBEMAP));
    ASSERT_NE(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(doc->GetFirstObject()->GetFirstTag(), nullptr);
    // No add event is sent when the tag cannot be made.
    EXPECT_EQ(host::RecordedEvents().eventAdds, 0);
    host::ClearFailures();
    // This undo succeeding and removing the camera shows that the failed run still closed its undo
    // group around the camera.
    EXPECT_TRUE(doc->DoUndo());
    EXPECT_EQ(doc->GetFirstObject(), nullptr);

    // The group was closed: the next run is a step of its own.
    ASSERT_TRUE(Run(ID_OVRINCREATE_CUBEMAP));
    EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(CreateCommands, CallCommandRunsTheRegisteredCommandOnTheActiveDocument) {
    // CallCommand returns nothing, so the effect is checked on the active document instead.
    CallCommand(ID_OVRINCREATE_CYLINDRICAL);
    BaseObject* camera = doc->GetFirstObject();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetFirstTag()->GetDataInstance()->GetInt32(OVRINTAG_PROJECTION),
              OVRINTAG_PROJECTION_CYLINDRICAL);
}

} // namespace
