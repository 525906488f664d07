// A document made active, with the plug-in's tag and render effect registered as the host
// would have them after start-up.
#pragma once

#include "Ovrin360CamVP.h"
#include "OvrinTag/OvrinTag.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_general.h"
#include "c4d_render.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "host_events.h"
#include "ovrin/ovrin_plugin_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The plug-in folder the build lays out (its res holds the pictures and descriptions).
inline const char* const testPluginDir = OVRIN_TEST_PLUGIN_DIR;

inline void RegisterOvrinNodeTypes() {
    static const bool registered = [] {
        host::SetPluginPath(Filename(testPluginDir));
        if (!g_resource.Init())
            return false;
        const bool vp = RegisterVideoPostPlugin(ID_OVRIN360CAMVP, "Ovrin360Cam", 32,
                                                Ovrin360CamVP::Alloc, "Ovrin360Cam", 0, 0);
        const bool tag = RegisterTagPlugin(ID_OVRINTAG, "Ovrin Tag", TAG_VISIBLE | TAG_EXPRESSION,
                                           OvrinTag::Alloc, "OvrinTag", nullptr, 0);
        return vp && tag;
    }();
    ASSERT_TRUE(registered);
}

class OvrinDocument : public testing::Test {
protected:
    void SetUp() override {
        RegisterOvrinNodeTypes();
        doc = BaseDocument::Alloc();
        SetActiveDocument(doc);
        rd = doc->GetActiveRenderData();
        ASSERT_NE(rd, nullptr);
    }
    void TearDown() override {
        SetActiveDocument(nullptr);
        BaseDocument::Free(doc);
    }

    // A camera inserted under parent (or at the top, after pred).
    BaseObject* AddCamera(BaseObject* parent = nullptr, BaseObject* pred = nullptr) {
        BaseObject* op = BaseObject::Alloc(Ocamera);
        doc->InsertObject(op, parent, pred);
        return op;
    }
    BaseObject* AddNull(BaseObject* parent = nullptr, BaseObject* pred = nullptr) {
        BaseObject* op = BaseObject::Alloc(Onull);
        doc->InsertObject(op, parent, pred);
        return op;
    }
    static BaseTag* AddTag(BaseObject* op) { return op->MakeTag(ID_OVRINTAG); }

    // The render effect of the active render settings, or null.
    BaseVideoPost* Effect() const { return FindOvrinVideoPost(doc, false); }
    // Its data. Every caller needs it, so a document without the effect stops the program
    // (which also tells the compiler the result is never null).
    Ovrin360CamVP* EffectData() const {
        BaseVideoPost* vp = Effect();
        Ovrin360CamVP* data = vp ? vp->GetNodeData<Ovrin360CamVP>() : nullptr;
        if (!data) {
            ADD_FAILURE() << "the active render settings have no Ovrin360Cam render effect";
            std::abort();
        }
        return data;
    }

    static GeData Get(C4DAtom* node, Int32 id) {
        GeData v;
        EXPECT_TRUE(node->GetParameter(DescID(id), v, DESCFLAGS_GET_NONE));
        return v;
    }
    static void Set(C4DAtom* node, Int32 id, const GeData& v,
                    DESCFLAGS_SET flags = DESCFLAGS_SET_NONE) {
        EXPECT_TRUE(node->SetParameter(DescID(id), v, flags));
    }

    // The render effect's Execute at a call point of render, as the host's renderer calls it
    // for frame (at 30 frames a second).
    void CallEffect(Render& render, VIDEOPOSTCALL point, Bool open, Int32 frame = 0) const {
        VideoPostStruct vps;
        vps.doc = doc;
        vps.render = &render;
        vps.vp = point;
        vps.open = open;
        vps.frame = frame;
        vps.time = BaseTime(frame, 30);
        EXPECT_EQ(EffectData()->Execute(Effect(), &vps), RENDERRESULT_OK);
    }

    BaseDocument* doc = nullptr;
    RenderData* rd = nullptr;
};

// A document with one camera that carries an Ovrin tag (which brings the render effect along).
class TaggedCameraDocument : public OvrinDocument {
protected:
    void SetUp() override {
        OvrinDocument::SetUp();
        camera = AddCamera();
        tag = AddTag(camera);
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(EffectData(), nullptr);
    }
    BaseContainer& TagData() { return *tag->GetDataInstance(); }
    BaseContainer& EffectSettings() { return *Effect()->GetDataInstance(); }
    BaseContainer& RenderSettings() { return *rd->GetDataInstance(); }

    BaseObject* camera = nullptr;
    BaseTag* tag = nullptr;
};
