/*
 * Tests of how the render camera is chosen. FindFirstOvrinTagCamera walks the objects in pre-order
 * from a start object and its followers. It returns the first camera whose first Ovrin tag is
 * enabled and whose render mode is not off; such objects are skipped, but their children are still
 * searched. FindCamera prefers the render view's linked camera, even untagged, and fills camera,
 * tag and tagData, which the host's own rule must match. The found pointers become null once their
 * object is deleted, and later editor rules read them.
 */
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_basedraw.h"
#include "document_scene.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// AddTag evidently adds the Ovrin tag, since its data is read back through GetTag(ID_OVRINTAG).
class CameraSearch : public OvrinDocument {
protected:
    // A camera with an OvrinTag switched on or off.
    BaseObject* TaggedCamera(Bool enabled, BaseObject* parent = nullptr,
                             BaseObject* pred = nullptr) {
        BaseObject* op = AddCamera(parent, pred);
        BaseTag* t = AddTag(op);
        EXPECT_NE(t, nullptr);
        t->GetDataInstance()->SetBool(OVRINTAG_ENABLED, enabled);
        return op;
    }
    BaseObject* Search() const {
        return Ovrin360CamVP::FindFirstOvrinTagCamera(doc->GetFirstObject(), 0);
    }
};

TEST_F(CameraSearch, PreOrderSkipsDisabledTagsAndRenderOffCamerasButSearchesTheirChildren) {
    // a (tag off)
    //   a1 (no tag)
    //   a2 (tag on, render mode off)
    //     a2x (tag on)
    // nul (not a camera, tag on)
    // b (tag on)
    BaseObject* a = TaggedCamera(false);
    BaseObject* a1 = AddCamera(a);
    BaseObject* a2 = TaggedCamera(true, nullptr, a1);
    a2->SetRenderMode(MODE_OFF);
    BaseObject* a2x = TaggedCamera(true, a2);
    BaseObject* nul = AddNull(nullptr, a);
    AddTag(nul);
    BaseObject* b = TaggedCamera(true, nullptr, nul);
    ASSERT_EQ(a2->GetUp(), a);
    ASSERT_EQ(b->GetPred(), nul);

    // a's tag is off, a1 has no tag, and a2 is render-mode off, but a2's child is still searched.
    // So a2x is found before nul and b.
    EXPECT_EQ(Search(), a2x);
    // Starting later in the list sees only that object and its followers.
    EXPECT_EQ(Ovrin360CamVP::FindFirstOvrinTagCamera(nul, 0), b);
    // From a1 the walk continues to a1's follower a2 and into a2's children, not just to top-level
    // objects.
    EXPECT_EQ(Ovrin360CamVP::FindFirstOvrinTagCamera(a1, 0), a2x);

    a2x->SetRenderMode(MODE_OFF);
    EXPECT_EQ(Search(), b);
    a->GetTag(ID_OVRINTAG)->GetDataInstance()->SetBool(OVRINTAG_ENABLED, true);
    // Once a's tag is on, a wins over its child a2x, because parents are visited before children.
    EXPECT_EQ(Search(), a); // parents before children
    a->SetRenderMode(MODE_ON);
    EXPECT_EQ(Search(), a);
    a->SetRenderMode(MODE_OFF);
    // With a off, a2x off and a2 off, only b remains; once b is off too, nothing is found.
    EXPECT_EQ(Search(), b);
    b->SetRenderMode(MODE_OFF);
    EXPECT_EQ(Search(), nullptr);
}

// The host finds the render camera without calling into the plug-in: its rule must pick the very
// camera the render effect's own search picks, or --set tag., rays and the host renderer would
// work on another camera than the lens.
TEST_F(CameraSearch, TheHostsRenderCameraIsTheCameraTheRenderEffectFinds) {
    // The host reads the tag by these ids, so they must equal the plug-in's, or the two searches
    // would look at different tags.
    EXPECT_EQ(host::ovrinTagType, ID_OVRINTAG);
    EXPECT_EQ(host::ovrinTagEnabled, Int32(OVRINTAG_ENABLED));
    // A camera named name under parent (or at the top, after pred).
    const auto named = [](BaseObject* op, const char* name) {
        op->SetName(String(name));
        return op;
    };
    const auto tagged = [&](const char* name, Bool enabled, BaseObject* parent = nullptr,
                            BaseObject* pred = nullptr) {
        return named(TaggedCamera(enabled, parent, pred), name);
    };
    const auto plain = [&](const char* name, BaseObject* parent = nullptr,
                           BaseObject* pred = nullptr) {
        return named(AddCamera(parent, pred), name);
    };
    struct Case {
        const char* name;
        std::function<void()> build;
        const char* found; // the camera's name; empty: none
    } cases[] = {
        {"a tagged parent comes before its tagged child",
         [&] { tagged("child", true, tagged("parent", true)); }, "parent"},
        {"an untagged parent's tagged child comes before the parent's next sibling",
         [&] {
             BaseObject* parent = plain("parent");
             tagged("child", true, parent);
             tagged("sibling", true, nullptr, parent);
         },
         "child"},
        {"a disabled tag is passed over",
         [&] { tagged("second", true, nullptr, tagged("first", false)); }, "second"},
        {"a render-mode-off parent is passed over, its tagged child is not",
         [&] {
             BaseObject* parent = tagged("parent", true);
             parent->SetRenderMode(MODE_OFF);
             tagged("child", true, parent);
         },
         "child"},
        {"render mode on counts like the default",
         [&] { tagged("first", true)->SetRenderMode(MODE_ON); }, "first"},
        {"the render view's linked camera wins even without a tag",
         [&] {
             BaseObject* linked = plain("linked", nullptr, tagged("tagged", true));
             doc->GetRenderBaseDraw()->SetSceneCamera(linked);
         },
         "linked"},
        {"the linked camera wins even with its tag off and render mode off",
         [&] {
             BaseObject* linked = tagged("linked", false, nullptr, tagged("tagged", true));
             linked->SetRenderMode(MODE_OFF);
             doc->GetRenderBaseDraw()->SetSceneCamera(linked);
         },
         "linked"},
        {"a tag on an object that is no camera does not count",
         [&] {
             BaseObject* group = named(AddNull(), "group");
             AddTag(group);
             tagged("camera", true, group);
         },
         "camera"},
        {"only the first Ovrin tag of a camera decides",
         [&] {
             BaseObject* cam = tagged("two tags", false);
             // MakeTag with the first tag as predecessor puts the copy second, so it is never the
             // tag the search reads.
             cam->MakeTag(ID_OVRINTAG, cam->GetTag(ID_OVRINTAG));
             tagged("next", true, nullptr, cam);
         },
         "next"},
        {"untagged, disabled and render-mode-off cameras only: none",
         [&] {
             BaseObject* off =
                 tagged("off", true, nullptr, tagged("disabled", false, plain("plain")));
             off->SetRenderMode(MODE_OFF);
         },
         ""},
        {"no camera at all", [&] { AddTag(AddNull()); }, ""},
        {"no object at all", [] {}, ""},
    };
    BaseVideoPost* lone = BaseVideoPost::Alloc(ID_OVRIN360CAMVP);
    ASSERT_NE(lone, nullptr);
    Ovrin360CamVP* effect = lone->GetNodeData<Ovrin360CamVP>();
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The active document is cleared before the old one is freed, so nothing is left pointing
        // at freed memory. Each case then starts from an empty document, made active for both
        // searches.
        SetActiveDocument(nullptr);
        BaseDocument::Free(doc);
        doc = BaseDocument::Alloc();
        SetActiveDocument(doc);
        c.build();
        BaseObject* hostCamera = host::RenderCamera(doc);
        // The document is passed explicitly; the lone effect has no document of its own.
        effect->FindCamera(doc);
        EXPECT_EQ(hostCamera, effect->camera);
        EXPECT_EQ(hostCamera ? hostCamera->GetName().GetStdString() : std::string(), c.found);
        // The host's plain first-tag search must agree with the plug-in's even in cases where a
        // linked camera decides the render camera.
        EXPECT_EQ(host::FirstOvrinTagCamera(doc->GetFirstObject()),
                  Ovrin360CamVP::FindFirstOvrinTagCamera(doc->GetFirstObject(), 0));
        ++checked;
    }
    // All 12 cases must have run.
    EXPECT_EQ(checked, 12);
    BaseVideoPost::Free(lone);
}

TEST_F(CameraSearch, TheFirstOvrinTagOfACameraDecides) {
    BaseObject* cam = TaggedCamera(false);
    BaseTag* second = cam->MakeTag(ID_OVRINTAG, cam->GetTag(ID_OVRINTAG));
    ASSERT_NE(second, nullptr);
    // Index 1 confirms the copy sits after the original, so GetTag(ID_OVRINTAG) still returns the
    // disabled one.
    ASSERT_EQ(cam->GetTag(ID_OVRINTAG, 1), second);
    EXPECT_EQ(Search(), nullptr);
}

TEST_F(CameraSearch, LinkedCameraWinsEvenWithoutATag) {
    BaseObject* tagged = TaggedCamera(true);
    BaseObject* plain = AddCamera(nullptr, tagged);
    Ovrin360CamVP* vp = EffectData();
    ASSERT_NE(vp, nullptr);

    // The search returns the render view. With no linked camera set, the tagged camera is found,
    // together with its tag and its data container.
    BaseDraw* bd = vp->FindCamera(doc);
    EXPECT_EQ(bd, doc->GetRenderBaseDraw());
    EXPECT_EQ(vp->camera, tagged);
    EXPECT_EQ(vp->tag, tagged->GetTag(ID_OVRINTAG));
    EXPECT_EQ(vp->tagData, tagged->GetTag(ID_OVRINTAG)->GetDataInstance());

    doc->GetRenderBaseDraw()->SetSceneCamera(plain);
    // With a linked camera that has no tag, tag and tagData are null while camera is set.
    vp->FindCamera(nullptr); // the effect's own document
    EXPECT_EQ(vp->camera, plain);
    EXPECT_EQ(vp->tag, nullptr);
    EXPECT_EQ(vp->tagData, nullptr);
}

TEST_F(CameraSearch, NoDocumentFindsNothing) {
    TaggedCamera(true);
    Ovrin360CamVP* vp = EffectData();
    ASSERT_NE(vp, nullptr);
    vp->FindCamera(doc);
    ASSERT_NE(vp->tag, nullptr);

    // A free-standing render effect with no active document has nowhere to look.
    BaseVideoPost* lone = BaseVideoPost::Alloc(ID_OVRIN360CAMVP);
    ASSERT_NE(lone, nullptr);
    SetActiveDocument(nullptr);
    Ovrin360CamVP* loneData = lone->GetNodeData<Ovrin360CamVP>();
    // With no document passed and none active, the lone effect finds no view, and its camera, tag
    // and tagData are all null.
    EXPECT_EQ(loneData->FindCamera(nullptr), nullptr);
    EXPECT_EQ(loneData->camera, nullptr);
    EXPECT_EQ(loneData->tag, nullptr);
    EXPECT_EQ(loneData->tagData, nullptr);
    BaseVideoPost::Free(lone);
}

// The eye shift is greyed for a dome camera: the rule reads the tag the last search found.
Bool EyeShiftEnabled(BaseVideoPost* vp) {
    // Asks the effect whether the stereo shift parameter is enabled, with an empty value and no
    // item list. This reads the dome projection from the last found tag.
    return vp->GetEnabling(DescID(OVRINVP_STEREO_SHIFT), GeData(), DESCFLAGS_ENABLE_NONE, nullptr);
}

TEST_F(CameraSearch, AFoundTagIsForgottenOnceItIsDeleted) {
    BaseObject* cam = TaggedCamera(true);
    BaseTag* t = cam->GetTag(ID_OVRINTAG);
    t->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    BaseVideoPost* node = Effect();
    Ovrin360CamVP* vp = EffectData();

    vp->FindCamera(doc);
    EXPECT_FALSE(EyeShiftEnabled(node));
    // Freed right after the search, so the next read must see that the tag is gone rather than
    // read its memory.
    BaseTag::Free(t);
    EXPECT_TRUE(EyeShiftEnabled(node)); // no tag any more, and its memory is not read
    // Deleting the tag also clears the camera, not just the tag.
    EXPECT_EQ(vp->FoundTagData(), nullptr);
    EXPECT_EQ(vp->tag, nullptr);
    EXPECT_EQ(vp->camera, nullptr);
}

TEST_F(CameraSearch, AFoundCameraIsForgottenOnceItIsDeleted) {
    BaseObject* cam = TaggedCamera(true);
    cam->GetTag(ID_OVRINTAG)
        ->GetDataInstance()
        ->SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_DOME);
    BaseVideoPost* node = Effect();
    Ovrin360CamVP* vp = EffectData();

    vp->FindCamera(doc);
    EXPECT_FALSE(EyeShiftEnabled(node));
    // Freeing the camera takes its tag along, so tagData becomes null as well as camera.
    BaseObject::Free(cam);
    EXPECT_TRUE(EyeShiftEnabled(node));
    EXPECT_EQ(vp->camera, nullptr);
    EXPECT_EQ(vp->tagData, nullptr);
}

TEST_F(CameraSearch, EditorViewGridAfterTheTagIsDeletedUsesTheEffectsOwnFace) {
    BaseObject* cam = TaggedCamera(true);
    BaseTag* t = cam->GetTag(ID_OVRINTAG);
    t->GetDataInstance()->SetInt32(OVRINTAG_EDITOR_CUBE_FACE, 2);
    Ovrin360CamVP* vp = EffectData();
    Effect()->GetDataInstance()->SetInt32(OVRINVP_CUBEMAP_SINGLE_FACE, 4);

    vp->FindCamera(doc);
    vp->MakeCubemapGrid(true);
    // While the tag is found, the grid uses the tag's editor face (2) rather than the effect's
    // (4).
    EXPECT_EQ(vp->gridCells[0][0].channel, 2);
    BaseTag::Free(t);
    // The first call after the deletion must already fall back to the effect's own face.
    vp->MakeCubemapGrid(true); // straight after the deletion, nothing in between
    EXPECT_EQ(vp->gridCells[0][0].channel, 4);
}

} // namespace
