/*
 * Tests the host's document model: undo groups that record new, changed and deleted nodes, render
 * settings and their video posts, time, selection, and the order in which tag expressions run. The
 * undo tests compare a text dump of the object tree, made by describe, before and after DoUndo. A
 * listener tag counts the undo notices the document sends. The Undo fixture builds a null "Group"
 * holding a camera with two tags, the listener followed by a protection tag, and records the dump
 * before each test. The expression test logs each tag's run into a global list and compares the
 * order.
 */
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_customdata.h"
#include "c4d_renderdata.h"
#include "c4d_tagdata.h"
#include "c4d_videopostdata.h"
#include "plugin_registry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything undo must restore, as text: the object tree with names, types, transforms,
// render modes, bits and parameter containers, and each object's tags with theirs.
void describeContainer(std::ostringstream& out, const BaseContainer& bc) {
    // Every entry prints its float, string and vector readings whatever its type, so any change to
    // any value, or any added entry, changes the text.
    for (Int32 i = 0; i < bc.GetCount(); ++i) {
        const GeData* d = bc.GetIndexData(i);
        out << " " << bc.GetIndexId(i) << "=" << d->GetType() << ":" << d->GetFloat() << "/"
            << d->GetString().GetStdString();
        const Vector v = d->GetVector();
        out << "(" << v.x << "," << v.y << "," << v.z << ")";
    }
}

void describeObjects(std::ostringstream& out, const BaseObject* op, int depth) {
    for (; op; op = op->GetNext()) {
        const Vector p = op->GetRelPos(), r = op->GetRelRot();
        // Objects are indented two spaces per level and their tags one space more.
        out << std::string(size_t(depth) * 2, ' ') << op->GetType() << " "
            << op->GetName().GetStdString() << " pos " << p.x << "," << p.y << "," << p.z << " rot "
            << r.x << "," << r.y << "," << r.z << " mode " << op->GetRenderMode() << " bits "
            << op->GetAllBits() << " {";
        describeContainer(out, *op->GetDataInstance());
        out << " }\n";
        for (const BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
            out << std::string(size_t(depth) * 2 + 1, ' ') << "tag " << t->GetType() << " bits "
                << t->GetAllBits() << " {";
            describeContainer(out, *t->GetDataInstance());
            out << " }\n";
        }
        // Children follow their parent's tags depth-first, so moving a node to another place in
        // the tree changes the text.
        describeObjects(out, op->GetDown(), depth + 1);
    }
}

std::string describe(const BaseDocument* doc) {
    std::ostringstream out;
    describeObjects(out, doc->GetFirstObject(), 0);
    return out.str();
}

// Shared by every listener tag. Tests reset it before the steps they count.
int g_undoMessages = 0;

class UndoListener : public TagData {
public:
    static NodeData* Alloc() { return new UndoListener(); }
    Bool Message(GeListNode*, Int32 type, void* data) override {
        // Only undo notices are counted; every other message is accepted and ignored.
        if (type == MSG_DOCUMENTINFO &&
            static_cast<DocumentInfoData*>(data)->type == MSG_DOCUMENTINFO_TYPE_UNDO)
            ++g_undoMessages;
        return true;
    }
};
constexpr Int32 listenerTag = 1990301;

class Undo : public testing::Test {
protected:
    // Registered once for the suite, before any SetUp makes a listener tag.
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterTagPlugin(listenerTag, "Listener", TAG_VISIBLE, UndoListener::Alloc, "",
                                      nullptr, 0));
    }
    void SetUp() override {
        doc = BaseDocument::Alloc();
        group = BaseObject::Alloc(Onull);
        group->SetName("Group");
        cam = BaseObject::Alloc(Ocamera);
        cam->SetName("Camera");
        cam->SetRelPos({0, 10, 0});
        doc->InsertObject(group, nullptr, nullptr);
        doc->InsertObject(cam, group, nullptr);
        listener = cam->MakeTag(listenerTag);
        ASSERT_NE(listener, nullptr);
        // Parameter 1008 starts at 3.0 so that the dump holds a value the change test later
        // alters.
        listener->GetDataInstance()->SetFloat(1008, 3.0);
        // Inserted after the listener, so the camera's tags read listener, then protection.
        protection = cam->MakeTag(Tprotection, listener);
        // Taken after all set-up, so it is the exact state every undo must return to.
        before = describe(doc);
    }
    void TearDown() override { BaseDocument::Free(doc); }

    BaseDocument* doc = nullptr;
    BaseObject* group = nullptr;
    BaseObject* cam = nullptr;
    BaseTag* listener = nullptr;
    BaseTag* protection = nullptr;
    std::string before;
};

TEST_F(Undo, OneStepRevertsNewNodesAndChangesExactly) {
    g_undoMessages = 0;
    ASSERT_TRUE(doc->StartUndo());
    BaseObject* newCam = BaseObject::Alloc(Ocamera);
    doc->InsertObject(newCam, nullptr, nullptr);
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_NEW, newCam));
    BaseTag* newTag = BaseTag::Alloc(Tprotection);
    cam->InsertTag(newTag);
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_NEW, newTag));
    doc->SetActiveTag(newTag);
    // The change record comes before the edits it covers: it keeps the state the undo will
    // restore.
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_CHANGE, cam));
    cam->SetRelPos({0, 200, 0});
    cam->SetRelRot({0, -PI05, 0});
    static_cast<CameraObject*>(cam)->SetFocus(8.0);
    cam->SetRenderMode(MODE_OFF);
    // The small change must undo both the new value of 1008 and the entry 1006 that did not exist
    // before, since the dump lists every entry.
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_CHANGE_SMALL, listener));
    listener->GetDataInstance()->SetFloat(1008, 5.5);
    listener->GetDataInstance()->SetInt32(1006, 3);
    ASSERT_TRUE(doc->EndUndo());
    EXPECT_NE(describe(doc), before);
    // Kept to show that the global matrix is computed again after undo and not left at the moved
    // position.
    const Matrix moved = cam->GetMg();

    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(describe(doc), before);
    EXPECT_EQ(doc->GetFirstObject(), group);
    EXPECT_EQ(doc->GetActiveTag(), nullptr); // the new tag is gone
    EXPECT_EQ(cam->GetMg().offset, Vector(0, 10, 0));
    EXPECT_NE(cam->GetMg(), moved);
    // One group gives one notice, even though it held four records.
    EXPECT_EQ(g_undoMessages, 1);
    EXPECT_FALSE(doc->DoUndo()); // nothing left
}

TEST_F(Undo, DeletedTagsAndObjectsComeBackInTheirPlaces) {
    // Links taken before the delete resolve to null while the nodes are out of the document.
    BaseLink toProtection(protection), toCam(cam);
    ASSERT_TRUE(doc->StartUndo());
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_DELETE, protection));
    BaseTag::Free(protection); // held by the undo step: only taken off the camera
    EXPECT_EQ(protection, nullptr);
    EXPECT_TRUE(doc->AddUndo(UNDOTYPE_DELETE, group));
    // Removing the group takes the camera with it, which leaves the document with no objects.
    group->Remove();
    ASSERT_TRUE(doc->EndUndo());
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(toCam.GetLink(doc), nullptr); // out of the document meanwhile
    EXPECT_EQ(toProtection.GetLink(doc), nullptr);

    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(describe(doc), before);
    EXPECT_EQ(toCam.GetLink(doc), cam); // the same nodes, so links resolve again
    ASSERT_NE(toProtection.GetLink(doc), nullptr);
    // The protection tag is back directly after the listener, where it stood before.
    EXPECT_EQ(listener->GetNext(), toProtection.GetLink(doc));
}

TEST_F(Undo, GroupsNestAndRecordsOutsideAGroupAreRefused) {
    // AddUndo and EndUndo outside any group are both refused.
    EXPECT_FALSE(doc->AddUndo(UNDOTYPE_CHANGE, cam));
    EXPECT_FALSE(doc->EndUndo());
    doc->StartUndo();
    doc->StartUndo();
    // The inner EndUndo closes only its own level. The records of both levels form one step, so
    // the count is 1 and one DoUndo reverts both the move and the rename.
    doc->AddUndo(UNDOTYPE_CHANGE, cam);
    cam->SetRelPos({1, 1, 1});
    doc->EndUndo();
    doc->AddUndo(UNDOTYPE_CHANGE, group);
    group->SetName("Renamed");
    doc->EndUndo();
    EXPECT_EQ(doc->GetUndoCount(), 1);
    // A null node is refused even inside a group.
    EXPECT_FALSE(doc->AddUndo(UNDOTYPE_CHANGE, nullptr));
    doc->StartUndo(); // an empty group leaves no step
    doc->EndUndo();
    EXPECT_EQ(doc->GetUndoCount(), 1);
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(describe(doc), before);
}

// Both tags are freed without undo after the step is recorded. DoUndo still succeeds by skipping
// their records, and the camera is left with no tags.
TEST_F(Undo, ARecordOfANodeDeletedSinceIsSkipped) {
    doc->StartUndo();
    doc->AddUndo(UNDOTYPE_CHANGE, protection);
    doc->AddUndo(UNDOTYPE_NEW, listener);
    doc->EndUndo();
    BaseTag::Free(protection); // gone without undo
    BaseTag::Free(listener);
    EXPECT_TRUE(doc->DoUndo());
    EXPECT_EQ(cam->GetFirstTag(), nullptr);
}

TEST(Document, RenderSettingsTimeAndSelection) {
    BaseDocument* doc = BaseDocument::Alloc();
    RenderData* first = doc->GetActiveRenderData();
    // A new document's render settings: 800 × 600, 30 fps, alpha on, stereo off.
    ASSERT_NE(first, nullptr); // a new document has render settings
    const BaseContainer* rdc = first->GetDataInstance();
    EXPECT_EQ(rdc->GetFloat(RENDERDATA_WIDTH), 800.0);
    EXPECT_EQ(rdc->GetFloat(RENDERDATA_HEIGHT), 600.0);
    EXPECT_EQ(rdc->GetFloat(RENDERDATA_FRAMERATE), 30.0);
    EXPECT_TRUE(rdc->GetBool(RENDERDATA_ALPHACHANNEL));
    EXPECT_FALSE(rdc->GetBool(RENDERDATA_STEREO));

    RenderData* second = RenderData::Alloc();
    doc->InsertRenderDataLast(second);
    EXPECT_EQ(doc->GetActiveRenderData(), first);
    doc->SetActiveRenderData(second);
    EXPECT_EQ(doc->GetActiveRenderData(), second);
    EXPECT_EQ(first->GetNext(), second);
    // Freeing the active render settings makes the first one active again.
    RenderData::Free(second); // the active one goes: the first takes over
    EXPECT_EQ(doc->GetActiveRenderData(), first);

    // Writing a changed copy back "adding to it" keeps the other settings.
    BaseContainer change = first->GetData();
    change.SetBool(RENDERDATA_STEREO, true);
    BaseContainer only;
    only.SetBool(RENDERDATA_STEREO, true);
    // The default SetData adds the entries it is given to the existing ones. With false it
    // replaces the whole container.
    first->SetData(only);
    EXPECT_TRUE(first->GetDataInstance()->GetBool(RENDERDATA_STEREO));
    EXPECT_EQ(first->GetDataInstance()->GetFloat(RENDERDATA_WIDTH), 800.0);
    EXPECT_EQ(*first->GetDataInstance(), change);
    first->SetData(only, false);
    EXPECT_EQ(*first->GetDataInstance(), only);

    doc->SetMinTime(BaseTime(10, 25));
    doc->SetMaxTime(BaseTime(250, 25));
    doc->SetFps(25);
    doc->SetDocumentName(Filename("Dome.json"));
    // 250 frames at 25 fps is 10 seconds, and setting the fps afterwards leaves it unchanged.
    EXPECT_EQ(doc->GetMaxTime().Get(), 10.0);
    EXPECT_EQ(doc->GetFps(), 25);
    EXPECT_EQ(doc->GetDocumentName().GetString(), String("Dome.json"));

    BaseObject* a = BaseObject::Alloc(Ocamera);
    BaseObject* b = BaseObject::Alloc(Ocamera);
    doc->InsertObject(a, nullptr, nullptr);
    doc->InsertObject(b, nullptr, nullptr);
    doc->SetActiveObject(a);
    doc->SetActiveObject(b); // a new selection clears the old one
    EXPECT_EQ(doc->GetActiveObject(), b);
    EXPECT_FALSE(a->GetBit(BIT_ACTIVE));
    EXPECT_TRUE(b->GetBit(BIT_ACTIVE));
    BaseTag* tag = b->MakeTag(Tprotection);
    // Bit 1 is set by hand. Making the tag active adds BIT_ACTIVE and keeps bit 1.
    tag->SetAllBits(tag->GetAllBits() | 1);
    doc->SetActiveTag(tag);
    EXPECT_EQ(doc->GetActiveTag(), tag);
    EXPECT_EQ(tag->GetAllBits(), 1 | BIT_ACTIVE);
    // A removed tag belongs to the test again, so it is freed here.
    tag->Remove(); // out of the document: no longer its active tag
    EXPECT_EQ(doc->GetActiveTag(), nullptr);
    BaseTag::Free(tag);

    // The render view is the active view, and it has an editor camera.
    EXPECT_EQ(doc->GetRenderBaseDraw(), doc->GetActiveBaseDraw());
    EXPECT_NE(doc->GetRenderBaseDraw()->GetEditorCamera(), nullptr);
    BaseDocument::Free(doc);
}

// Counts Init calls over every EmptyEffect, so the two allocations below leave it at 2.
int g_vpInits = 0;

class EmptyEffect : public VideoPostData {
public:
    static NodeData* Alloc() { return new EmptyEffect(); }
    Bool Init(GeListNode*) override {
        ++g_vpInits;
        return true;
    }
};

TEST(Document, VideoPostsOfRegisteredTypesJoinTheRenderSettingsInOrder) {
    ASSERT_TRUE(RegisterVideoPostPlugin(1990401, "Effect", 32, EmptyEffect::Alloc, "", 0, 0));
    const host::PluginEntry* e = host::FindPlugin(1990401, host::PluginKind::VideoPost);
    ASSERT_NE(e, nullptr);
    // The info value is stored as given and found under the video-post kind.
    EXPECT_EQ(e->info, 32);
    BaseDocument* doc = BaseDocument::Alloc();
    RenderData* rd = doc->GetActiveRenderData();
    // An unregistered id gives null and runs no Init.
    EXPECT_EQ(BaseVideoPost::Alloc(4242), nullptr);
    BaseVideoPost* a = BaseVideoPost::Alloc(1990401);
    BaseVideoPost* b = BaseVideoPost::Alloc(1990401);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(g_vpInits, 2);
    // InsertVideoPost puts a first and InsertVideoPostLast appends b after it.
    rd->InsertVideoPost(a);
    rd->InsertVideoPostLast(b);
    EXPECT_EQ(rd->GetFirstVideoPost(), a);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetRenderData(), rd);
    EXPECT_EQ(b->GetDocument(), doc);
    EXPECT_NE(b->GetVideoPostData(), nullptr);
    EXPECT_TRUE(b->IsInstanceOf(VPbase));
    b->SetBit(BIT_VPDISABLED);
    // BIT_VPDISABLED alone reads back as 4.
    EXPECT_EQ(b->GetAllBits(), 4);
    BaseDocument::Free(doc);
}

// ---- Evaluation ---------------------------------------------------------------------------

constexpr Int32 orderTag = 1990310;
// Each run is logged as "name@frame/priority on object".
std::vector<std::string> g_evaluated;

// Records its name and the document's time; a tag named "remover" deletes the next tag.
class OrderTag : public TagData {
public:
    static NodeData* Alloc() { return new OrderTag(); }
    EXECUTIONRESULT Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread*,
                            Int32 priority, EXECUTIONFLAGS) override {
        // The frame is the time times 30, rounded: BaseTime(12, 30) is 0.4 s, and 0.4·30 + 0.5 =
        // 12.5 truncates to 12.
        g_evaluated.push_back(tag->GetName().GetStdString() + "@" +
                              std::to_string(int(doc->GetTime().Get() * 30 + 0.5)) + "/" +
                              std::to_string(priority) + " on " + op->GetName().GetStdString());
        // It frees its next sibling while the pass is running, so the pass must not then run that
        // tag.
        if (tag->GetName() == String("remover")) {
            BaseTag* next = tag->GetNext();
            BaseTag::Free(next);
        }
        return EXECUTIONRESULT_OK;
    }
};

BaseTag* addOrderTag(BaseObject* op, const char* name, Int32 mode, Int32 priority) {
    // Walks to the last tag, so each new tag goes after all of the object's others.
    BaseTag* last = op->GetFirstTag();
    while (last && last->GetNext())
        last = last->GetNext();
    BaseTag* t = op->MakeTag(orderTag, last); // after the object's other tags
    t->SetName(String(name));
    GeData v;
    // The priority is read as custom data, its mode and value are changed, and it is written back
    // as a whole.
    t->GetParameter(DescID(EXPRESSION_PRIORITY), v, DESCFLAGS_GET_NONE);
    auto* pd = static_cast<PriorityData*>(v.GetCustomDataType(CUSTOMDATATYPE_PRIORITY));
    pd->SetPriorityValue(PRIORITYVALUE_MODE, GeData(mode));
    pd->SetPriorityValue(PRIORITYVALUE_PRIORITY, GeData(priority));
    t->SetParameter(DescID(EXPRESSION_PRIORITY), v, DESCFLAGS_SET_NONE);
    return t;
}

TEST(Evaluation, ExpressionsRunByStageThenPriorityThenTreeOrderAtTheDocumentsTime) {
    // A static, so registration runs once even when the test repeats.
    static const bool registered =
        RegisterTagPlugin(orderTag, "Order", TAG_EXPRESSION, OrderTag::Alloc, "", nullptr, 0);
    ASSERT_TRUE(registered);
    BaseDocument* doc = BaseDocument::Alloc();
    BaseObject* a = BaseObject::Alloc(Onull);
    BaseObject* b = BaseObject::Alloc(Onull);
    a->SetName("a");
    b->SetName("b");
    doc->InsertObject(b, nullptr, nullptr);
    // An object inserted with no parent or predecessor goes first, so a, inserted second, ends up
    // ahead of b.
    doc->InsertObject(a, nullptr, nullptr); // a first, then b
    addOrderTag(a, "late", 0, 10);
    addOrderTag(a, "first", 0, -5);
    addOrderTag(b, "tie-b", 0, 0);
    addOrderTag(a, "next-stage", 1, -100);
    addOrderTag(b, "remover", 0, 3);
    addOrderTag(b, "removed", 0, 20); // deleted by "remover" before its turn
    a->MakeTag(Tprotection);          // not an expression
    doc->SetTime(BaseTime(12, 30));
    g_evaluated.clear();
    EXPECT_TRUE(doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE));
    // Mode 0 runs first, ordered by priority −5, 0, 3, 10 across both objects. The mode-1 tag
    // follows despite its −100. "removed" never runs, and the protection tag is not an expression.
    EXPECT_EQ(g_evaluated,
              (std::vector<std::string>{"first@12/-5 on a", "tie-b@12/0 on b", "remover@12/3 on b",
                                        "late@12/10 on a", "next-stage@12/-100 on a"}));
    g_evaluated.clear();
    // The third flag, expressions, is false, so no tag runs.
    EXPECT_TRUE(doc->ExecutePasses(nullptr, true, false, true, EXECUTIONFLAGS_NONE));
    EXPECT_TRUE(g_evaluated.empty()); // expressions not asked for
    BaseDocument::Free(doc);
}

} // namespace
