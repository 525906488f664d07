/*
 * Tests reading and writing JSON scene files: loading a fixture scene, load-save-load round trips
 * compared container by container, the kinds kept by parameters with unknown ids, one-line errors
 * naming file, place and key, saves that change a file completely or not at all, and text
 * parameters stored exactly like the same value in a file. SceneFiles registers an effect, a tag,
 * a shader kind and two tags sharing one description name once per suite, and reloads the fixture
 * resources before each test. FixtureTag's Init writes into the active document's render data,
 * which is why several tests watch the active document.
 */
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"
#include "c4d_tagdata.h"
#include "c4d_videopostdata.h"
#include "host_descriptions.h"
#include "resources.h"
#include "scene/scene_file.h"
#include "scene/scene_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Fixture root from the OVRIN_HOST_FIXTURES macro. Scene files, images and the res resource folder
// all live under it.
const std::string fixtures = OVRIN_HOST_FIXTURES;
// Ids under which the suite registers its effect, tag and shader kind. Scene texts also refer to
// the tag by its number 1035138.
constexpr Int32 effectId = 1033675;
constexpr Int32 tagId = 1035138;
constexpr Int32 shaderId = 1990501;

// Stand-ins for the plug-in's objects: the effect writes one default, the tag writes two and,
// as the real tag does, adds the effect to the active document's render settings when missing.
class FixtureEffect : public VideoPostData {
public:
    static NodeData* Alloc() { return new FixtureEffect(); }
    // Writes 0 under 1048 as its default. The fixture scene expects 6 there, so values read from a
    // file must be applied after Init.
    Bool Init(GeListNode* node) override {
        static_cast<BaseList2D*>(node)->GetDataInstance()->SetInt32(1048, 0);
        return true;
    }
};

class FixtureTag : public TagData {
public:
    static NodeData* Alloc() { return new FixtureTag(); }
    // Sets 1000 and 1008 before any file values arrive. The load test finds 1000 still true
    // because the file does not give it.
    Bool Init(GeListNode* node) override {
        BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
        bc->SetBool(1000, true);
        bc->SetFloat(1008, PI);
        // Reads the active document, not the document that owns the tag, and fails when there is
        // no active document or no render data. The load test expects the tag to find the file's
        // own effect, so the loader must make the new document active while tags initialise.
        BaseDocument* doc = GetActiveDocument();
        RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
        if (!rd)
            return false;
        // Stops at the first video post of the effect's type, so a document that already has the
        // effect does not get a second one.
        for (BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext()) {
            if (vp->GetType() == effectId)
                return true;
        }
        BaseVideoPost* vp = BaseVideoPost::Alloc(effectId);
        if (!vp)
            return false;
        // Appended after any video posts already present.
        rd->InsertVideoPostLast(vp);
        return true;
    }
};

// A shader kind with no data of its own, reached from scene files under the kind name fixture.
class FixtureShader : public BaseList2D {
public:
    FixtureShader() : BaseList2D(shaderId) {}
    static BaseList2D* Alloc() { return new FixtureShader(); }
};

class SceneFiles : public testing::Test {
protected:
    // Runs once for the whole suite, before the first SetUp, and the registered plug-ins stay in
    // place for every test.
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterVideoPostPlugin(effectId, "Ovrin 360 Cam", 32, FixtureEffect::Alloc,
                                            "Ovrin360Cam", 0, 0));
        ASSERT_TRUE(RegisterTagPlugin(tagId, "Ovrin Tag", TAG_VISIBLE | TAG_EXPRESSION,
                                      FixtureTag::Alloc, "OvrinTag", nullptr, 0));
        ASSERT_TRUE(host::AddShaderKind({shaderId, "fixture", FixtureShader::Alloc}));
        // Two tag types sharing one description name: the name alone cannot pick one.
        ASSERT_TRUE(RegisterTagPlugin(1990502, "Twin", 0, FixtureTag::Alloc, "Twin", nullptr, 0));
        ASSERT_TRUE(RegisterTagPlugin(1990503, "Twin", 0, FixtureTag::Alloc, "Twin", nullptr, 0));
    }
    // Each test starts with the fixture resources freshly loaded, because the loader resolves
    // parameter symbols through the descriptions.
    void SetUp() override {
        host::ClearResources();
        ASSERT_TRUE(g_resource.Init(Filename(String(fixtures + "/res"))));
    }
    void TearDown() override { host::ClearResources(); }

    // A failed load is reported as a non-fatal failure with the loader's message. Callers must
    // still check for nullptr, because EXPECT does not stop the test.
    static BaseDocument* Load(const std::string& path) {
        std::string error;
        BaseDocument* doc = host::LoadSceneFile(path, error);
        EXPECT_NE(doc, nullptr) << error;
        return doc;
    }
    // Writes the document to text, the form used to compare two documents' output and to print a
    // scene.
    static std::string Text(const BaseDocument* doc) {
        std::string text, error;
        EXPECT_TRUE(host::WriteScene(doc, text, error)) << error;
        return text;
    }
};

TEST_F(SceneFiles, LoadsObjectsTagsRenderSettingsShadersAndTime) {
    BaseDocument* doc = Load(fixtures + "/scene.json");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocumentName().GetString(), String("Dome fixture"));
    EXPECT_EQ(doc->GetFps(), 25);
    EXPECT_EQ(doc->GetMaxTime().Get(), 2.0);
    EXPECT_EQ(doc->GetTime().Get(), 0.4);
    // The environment file name is stored as a full path under the fixtures folder.
    EXPECT_EQ(doc->GetDataInstance()->GetFilename(DOCUMENT_ENVIRONMENT_IMAGE).GetString(),
              String(fixtures + "/pixels.ppm"));
    EXPECT_EQ(doc->GetDataInstance()->GetVector(DOCUMENT_AMBIENT), Vector(0.1, 0.1, 0.1));

    // The first object is the rig. The camera is its child, and the ball is the rig's next
    // sibling.
    BaseObject* rig = doc->GetFirstObject();
    ASSERT_NE(rig, nullptr);
    BaseObject* cam = rig->GetDown();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->GetType(), Ocamera);
    EXPECT_EQ(cam->GetName(), String("Dome camera"));
    EXPECT_EQ(static_cast<CameraObject*>(cam)->GetFocus(), 8.0);
    EXPECT_EQ(cam->GetDataInstance()->GetFloat(CAMERA_STEREO_EYE_SEPARATION), 6.5);
    // The rig turns the camera's up-looking view: it still looks up, from height 100.
    EXPECT_NEAR(cam->GetMg().TransformVector({0, 0, 1}).y, 1.0, 1e-12);
    EXPECT_NEAR(cam->GetMg().offset.y, 100.0, 1e-12);
    BaseObject* ball = rig->GetNext();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetRenderMode(), MODE_OFF);
    EXPECT_EQ(ball->GetDataInstance()->GetFloat(PRIM_SPHERE_RADIUS), 50.0);
    // The render view's scene camera is the dome camera inside the rig.
    EXPECT_EQ(doc->GetRenderBaseDraw()->GetSceneCamera(doc), cam);

    BaseTag* tag = cam->GetFirstTag();
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(tag->GetType(), tagId);
    const BaseContainer* tc = tag->GetDataInstance();
    EXPECT_EQ(tc->GetInt32(1006), 1);       // by its choice's symbol
    EXPECT_EQ(tc->GetFloat(1008), PI);      // by symbol
    EXPECT_EQ(tc->GetInt32(1052), 1036701); // by number, typed by its value
    EXPECT_TRUE(tc->GetBool(1000));         // Init's default, not in the file
    EXPECT_EQ(tc->GetVector(1053), Vector(0.5, 0.5, 1));
    // The link under 1037 resolves to the document's first shader node, which keeps its parameter
    // 1 at 0.5.
    ASSERT_NE(doc->GetFirstShaderNode(), nullptr);
    EXPECT_EQ(tc->GetLink(1037, doc), doc->GetFirstShaderNode());
    EXPECT_EQ(doc->GetFirstShaderNode()->GetDataInstance()->GetFloat(1), 0.5);
    // Tags keep their file order, so the protection tag comes after the plug-in tag.
    EXPECT_EQ(tag->GetNext()->GetType(), Tprotection);

    RenderData* rd = doc->GetActiveRenderData();
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->GetName(), String("Final"));
    // Final is active although Preview comes first in the list, so the active render data is not
    // chosen by its place in the list.
    EXPECT_EQ(doc->GetFirstRenderData()->GetName(), String("Preview"));
    EXPECT_EQ(rd->GetDataInstance()->GetFloat(RENDERDATA_WIDTH), 4096.0);
    // The width is stored as DA_REAL, not as an integer.
    EXPECT_EQ(rd->GetDataInstance()->GetData(RENDERDATA_WIDTH).GetType(), DA_REAL);
    EXPECT_TRUE(rd->GetDataInstance()->GetBool(RENDERDATA_STEREO));
    EXPECT_EQ(rd->GetDataInstance()->GetFloat(RENDERDATA_FRAMERATE), 30.0); // default kept
    BaseVideoPost* vp = rd->GetFirstVideoPost();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetNext(), nullptr); // the tag found the file's effect and added none
    const BaseContainer* vc = vp->GetDataInstance();
    // 1048 holds the file's 6, replacing the 0 that FixtureEffect::Init wrote.
    EXPECT_EQ(vc->GetInt32(1048), 6);
    EXPECT_EQ(vc->GetString(1017), String("TITLE\nDirected by"));
    // The time parameter compares equal to BaseTime(50, 25).
    EXPECT_EQ(vc->GetTime(1098), BaseTime(50, 25));
    EXPECT_EQ(vc->GetFilename(1012).GetString(), String(fixtures + "/pixels.ppm"));
    EXPECT_EQ(vc->GetInt32(1099), 7);
    // The effect is enabled.
    EXPECT_FALSE(vp->GetBit(BIT_VPDISABLED));
    BaseDocument::Free(doc);
}

// Compares two documents node by node: containers equal, links naming the same place.
void expectSameNodes(const BaseList2D* a, const BaseList2D* b, const BaseDocument* da,
                     const BaseDocument* db, int& compared) {
    // Either both are null or both are present. A one-sided null ends the comparison with a fatal
    // failure that returns from this function only.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    SCOPED_TRACE(a->GetName().GetStdString());
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_EQ(a->GetName(), b->GetName());
    const BaseContainer &ca = *a->GetDataInstance(), &cb = *b->GetDataInstance();
    // The counts must match, and entries are then paired by index, so both containers must also
    // keep their ids in the same order.
    ASSERT_EQ(ca.GetCount(), cb.GetCount());
    for (Int32 i = 0; i < ca.GetCount(); ++i) {
        SCOPED_TRACE(ca.GetIndexId(i));
        EXPECT_EQ(ca.GetIndexId(i), cb.GetIndexId(i));
        const GeData &va = *ca.GetIndexData(i), &vb = *cb.GetIndexData(i);
        // Links point into different documents, so each is resolved within its own document and
        // the targets are compared by name. A null target on one side only fails.
        if (va.GetType() == DA_ALIASLINK) {
            const BaseList2D* ta = va.GetLink(da);
            const BaseList2D* tb = vb.GetLink(db);
            ASSERT_EQ(ta == nullptr, tb == nullptr);
            if (ta) {
                EXPECT_EQ(ta->GetName(), tb->GetName());
            }
        } else {
            EXPECT_EQ(va, vb);
        }
        // compared adds up checked entries across all calls, so callers can require that enough
        // entries were actually compared.
        ++compared;
    }
}

// Walks two sibling lists in step, comparing each object's container, local matrix, render mode
// and tag list, then recursing into the children. A list that ends early on one side fails the
// ASSERT and returns.
void expectSameObjects(const BaseObject* a, const BaseObject* b, const BaseDocument* da,
                       const BaseDocument* db, int& compared) {
    // a and b advance together. The ASSERT on the next line returns before a null pointer would be
    // stepped past.
    for (; a || b; a = a->GetNext(), b = b->GetNext()) {
        ASSERT_TRUE(a && b);
        expectSameNodes(a, b, da, db, compared);
        EXPECT_EQ(a->GetMl(), b->GetMl());
        EXPECT_EQ(a->GetRenderMode(), b->GetRenderMode());
        const BaseTag *ta = a->GetFirstTag(), *tb = b->GetFirstTag();
        for (; ta || tb; ta = ta->GetNext(), tb = tb->GetNext()) {
            ASSERT_TRUE(ta && tb);
            expectSameNodes(ta, tb, da, db, compared);
        }
        expectSameObjects(a->GetDown(), b->GetDown(), da, db, compared);
    }
}

TEST_F(SceneFiles, LoadSaveLoadGivesEqualContainers) {
    BaseDocument* first = Load(fixtures + "/scene.json");
    ASSERT_NE(first, nullptr);
    const fs::path saved = fs::path(testing::TempDir()) / "ovrin_roundtrip.json";
    std::string error;
    // Saves to the temporary folder and loads the result again, so the comparison covers both
    // writing and parsing.
    ASSERT_TRUE(host::SaveSceneFile(first, saved.string(), error)) << error;
    // Setting OVRIN_SHOW_SCENE prints the written text so the format can be read by eye.
    if (std::getenv("OVRIN_SHOW_SCENE"))
        std::cout << Text(first);
    BaseDocument* second = Load(saved.string());
    ASSERT_NE(second, nullptr);

    int compared = 0;
    expectSameObjects(first->GetFirstObject(), second->GetFirstObject(), first, second, compared);
    // Render data lists are compared pair by pair, and for each pair only the first video post.
    const RenderData *ra = first->GetFirstRenderData(), *rb = second->GetFirstRenderData();
    for (; ra || rb; ra = ra->GetNext(), rb = rb->GetNext()) {
        ASSERT_TRUE(ra && rb);
        expectSameNodes(ra, rb, first, second, compared);
        expectSameNodes(ra->GetFirstVideoPost(), rb->GetFirstVideoPost(), first, second, compared);
    }
    expectSameNodes(first->GetFirstShaderNode(), second->GetFirstShaderNode(), first, second,
                    compared);
    // The documents themselves are compared too, which covers document-level settings such as the
    // environment image and the ambient colour.
    expectSameNodes(first, second, first, second, compared);
    // Requiring more than 30 compared entries catches two documents that are empty or nearly empty
    // on both sides.
    EXPECT_GT(compared, 30);
    EXPECT_EQ(second->GetActiveRenderData()->GetName(), String("Final"));
    EXPECT_EQ(second->GetRenderBaseDraw()->GetSceneCamera(second)->GetName(),
              String("Dome camera"));
    EXPECT_EQ(second->GetMaxTime(), first->GetMaxTime());
    // Writing is deterministic: the second document writes the same text.
    EXPECT_EQ(Text(second), Text(first));
    fs::remove(saved);
    BaseDocument::Free(first);
    BaseDocument::Free(second);
}

TEST_F(SceneFiles, TagsOfAFileWithoutTheEffectAddItAndUnknownNumbersKeepTheirKind) {
    // Ids 7001 to 7007 are in no description. Each value's JSON form picks the stored kind: bool,
    // float, file, time, vector, string and matrix.
    const char* text = R"({"objects": [{"type": "camera", "tags": [{"type": 1035138}],
        "parameters": {"7001": true, "7002": 2.0, "7003": {"file": "a.png"},
                       "7004": {"seconds": 1.5}, "7005": [1, 2, 3], "7006": "x [a  b]\n[1,  2]",
                       "7007": {"offset": [1, 2, 3], "x": [1, 0, 0], "y": [0, 1, 0], "z": [0, 0, 1]}}}]})";
    std::string error;
    // The base folder /scenes is joined with relative file names, so a.png becomes /scenes/a.png.
    BaseDocument* doc = host::ReadScene(text, "scene.json", "/scenes", error);
    ASSERT_NE(doc, nullptr) << error;
    // The text has no render section, yet the effect is present, because FixtureTag's Init added
    // it to the loaded document's active render data.
    BaseVideoPost* vp = doc->GetActiveRenderData()->GetFirstVideoPost();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetType(), effectId);
    const BaseContainer* bc = doc->GetFirstObject()->GetDataInstance();
    EXPECT_EQ(bc->GetData(7001), GeData(true));
    EXPECT_EQ(bc->GetData(7002).GetType(), DA_REAL);
    EXPECT_EQ(bc->GetFilename(7003).GetString(), String("/scenes/a.png"));
    EXPECT_EQ(bc->GetTime(7004).Get(), 1.5);
    EXPECT_EQ(bc->GetVector(7005), Vector(1, 2, 3));
    EXPECT_EQ(bc->GetString(7006), String("x [a  b]\n[1,  2]")); // lists in text stay as they are
    EXPECT_EQ(bc->GetMatrix(7007).offset, Vector(1, 2, 3));
    // The kinds survive writing and reading again.
    const std::string saved = Text(doc);
    BaseDocument* again = host::ReadScene(saved, "saved.json", "", error);
    ASSERT_NE(again, nullptr) << error;
    // The whole container equals the original after writing and reading again, so no value changed
    // its kind.
    EXPECT_EQ(*again->GetFirstObject()->GetDataInstance(), *bc);
    BaseDocument::Free(again);
    BaseDocument::Free(doc);
}

TEST_F(SceneFiles, TheHostsShadersLoadByKindWithTypedParameters) {
    const char* text = R"({"shaders": [
        {"type": "bitmap", "name": "Map", "parameters": {"BITMAPSHADER_FILENAME": "map.png"}},
        {"type": "gradient", "parameters": {"GRADIENTSHADER_COLOR_END": [1, 0, 0]}}]})";
    std::string error;
    BaseDocument* doc = host::ReadScene(text, "scene.json", "/scenes", error);
    ASSERT_NE(doc, nullptr) << error;
    // Shaders keep their file order: the bitmap shader, then the gradient.
    BaseShader* map = doc->GetFirstShader();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetType(), Xbitmap);
    // The bitmap shader counts as an instance of Xbase as well as of its own type.
    EXPECT_TRUE(map->IsInstanceOf(Xbase));
    EXPECT_EQ(map->GetName(), String("Map"));
    // Relative shader file names are joined with the base folder as well.
    EXPECT_EQ(map->GetDataInstance()->GetFilename(BITMAPSHADER_FILENAME).GetString(),
              String("/scenes/map.png"));
    auto* gradient = static_cast<BaseShader*>(map->GetNext());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->GetType(), Xgradient);
    EXPECT_EQ(gradient->GetDataInstance()->GetVector(GRADIENTSHADER_COLOR_END), Vector(1, 0, 0));
    const std::string saved = Text(doc);
    // The gradient is written back under its kind name, not under a number.
    EXPECT_NE(saved.find("\"type\": \"gradient\""), std::string::npos);
    BaseDocument::Free(doc);
}

TEST_F(SceneFiles, BadFilesGiveOneErrorNamingFilePlaceAndKeyAndNoDocument) {
    // Shared prefix: a camera with one OvrinTag, whose parameters object each case completes.
    const std::string camTag =
        R"({"objects": [{"type": "camera", "tags": [{"type": "OvrinTag", "parameters": )";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {camTag + R"({"OVRINTAG_DOME_FOVV": 1.0}}]}]})",
         "scene.json: objects[0].tags[0]: unknown parameter \"OVRINTAG_DOME_FOVV\""},
        {camTag + R"({"OVRINTAG_DOME_FOV": "wide"}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"OVRINTAG_DOME_FOV\" must be a number, not "
         "a string"},
        {camTag + R"({"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOMEE"}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"OVRINTAG_PROJECTION\" has no choice "
         "\"OVRINTAG_PROJECTION_DOMEE\" (choices: OVRINTAG_PROJECTION_PANORAMA, "
         "OVRINTAG_PROJECTION_DOME, OVRINTAG_PROJECTION_CYLINDRICAL, OVRINTAG_PROJECTION_CUBEMAP "
         "or "
         "a whole number)"},
        {camTag + R"({"OVRINTAG_ENABLED": 1}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"OVRINTAG_ENABLED\" must be true or false, "
         "not a whole number"},
        {camTag + R"({"OVRINTAG_DOME_GROUP": 1}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"OVRINTAG_DOME_GROUP\" holds no value (it "
         "is part of the layout or computed)"},
        {camTag + R"({"OVRINTAG_SEPARATION_MAP_SHADER": {"link": "shaders[4]"}}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"OVRINTAG_SEPARATION_MAP_SHADER\" links to "
         "\"shaders[4]\", which does not exist"},
        {camTag + R"({"EXPRESSION_PRIORITY": {"priority": {"mode": 4294967297, "value": 0,
            "cameraDependent": false}}}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"EXPRESSION_PRIORITY\" has a priority "
         "\"mode\" out of the Int32 range"},
        {camTag + R"({"EXPRESSION_PRIORITY": {"priority": {"mode": 0, "value": -2147483649,
            "cameraDependent": false}}}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"EXPRESSION_PRIORITY\" has a priority "
         "\"value\" out of the Int32 range"},
        {camTag + R"({"1052": [1, 2]}}]}]})",
         "scene.json: objects[0].tags[0]: parameter \"1052\" has a value of no known kind (a "
         "list)"},
        {R"({"objects": [{"type": "null", "children": [{"type": "camera"}, {"type": "camera",
            "tags": [{"type": "OvrinTags"}]}]}]})",
         "scene.json: objects[0].children[1].tags[0]: unknown tag type \"OvrinTags\""},
        {R"({"objects": [{"type": "camera", "tags": [{"type": "Twin"}]}]})",
         "scene.json: objects[0].tags[0]: type \"Twin\" names several plug-ins; give the "
         "plug-in's number"},
        {R"({"objects": [{"type": "camera", "postion": [0, 0, 0]}]})",
         "scene.json: objects[0]: unknown key \"postion\""},
        {R"({"objects": [{"type": "cone"}]})",
         "scene.json: objects[0]: unknown object type \"cone\""},
        {R"({"objects": [{"name": "x"}]})", "scene.json: objects[0]: missing \"type\""},
        {R"({"objects": [{"type": "camera", "rotation": [0, 1]}]})",
         "scene.json: objects[0]: \"rotation\" must be a vector [x, y, z], not a list"},
        {R"({"render": [{"parameters": {"RENDERDATA_WIDTH": true}}]})",
         "scene.json: render[0]: parameter \"RENDERDATA_WIDTH\" must be a number, not a "
         "true/false value"},
        {R"({"render": [{"videoPosts": [{"type": "Ovrin360Cam", "enabeld": false}]}]})",
         "scene.json: render[0].videoPosts[0]: unknown key \"enabeld\""},
        {R"({"render": [{"videoPosts": [{"type": 1234}]}]})",
         "scene.json: render[0].videoPosts[0]: unknown video post type 1234"},
        {R"({"shaders": [{"type": "noise"}]})",
         "scene.json: shaders[0]: unknown shader type \"noise\""},
        {R"({"objets": []})", "scene.json: unknown key \"objets\""},
        // A control character in a name stays an escape: the error remains one line.
        {R"({"ob\njects\t\u0001": []})", R"(scene.json: unknown key "ob\njects\t\x01")"},
        {R"({"time": {"fps": 25, "min": 10, "max": 5}})",
         "scene.json: time: \"max\" lies before \"min\""},
        {R"({"environment": {"image": "a.exr", "sky": {}}})",
         "scene.json: environment: give either \"image\" or \"sky\""},
        {R"({"objects": [{"type": "camera", "tags": [{"type": "protection"}]}], "renderCamera": "objects[0].tags[0]"})",
         "scene.json: \"renderCamera\" names \"objects[0].tags[0]\", which is no object"},
        {R"([1, 2])", "scene.json: a scene must be an object, not a list"},
        {"{\"objects\": [\n  {\"type\": \"camera\",}\n]}",
         "scene.json: line 2, column 21: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {R"({"format": 333e333})", "scene.json: number overflow parsing '333e333'"},
    };
    // An active document is set before the loads. FixtureTag's Init writes into the active
    // document, so the checks below catch a failed load that leaves another document active or
    // adds to this one.
    BaseDocument* active = BaseDocument::Alloc();
    SetActiveDocument(active);
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Each bad text must give no document and exactly the expected single message, place path
        // included.
        BaseDocument* doc = host::ReadScene(c.text, "scene.json", "", error);
        EXPECT_EQ(doc, nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(GetActiveDocument(), active); // restored after the failed load
        BaseDocument::Free(doc);
        ++checked;
    }
    // 27 is the number of cases in the table, so a skipped case shows up here.
    EXPECT_EQ(checked, 27);
    // Nothing of the failed loads reached the active document.
    EXPECT_EQ(active->GetActiveRenderData()->GetFirstVideoPost(), nullptr);
    EXPECT_EQ(active->GetFirstObject(), nullptr);
    BaseDocument::Free(active);
    // Freeing the active document also clears the active-document pointer.
    EXPECT_EQ(GetActiveDocument(), nullptr);

    std::string error;
    // A file that does not exist is reported as unreadable, with its full path.
    EXPECT_EQ(host::LoadSceneFile(fixtures + "/no-such-scene.json", error), nullptr);
    EXPECT_EQ(error, fixtures + "/no-such-scene.json: cannot read the file");
}

TEST_F(SceneFiles, SavingIsWholeOrNothing) {
    const fs::path path = fs::path(testing::TempDir()) / "ovrin_save.json";
    // The target starts with known content, so a failed save can be seen to leave it untouched.
    std::ofstream(path) << "previous";
    BaseDocument* doc = BaseDocument::Alloc();
    BaseObject* cam = BaseObject::Alloc(Ocamera);
    doc->InsertObject(cam, nullptr, nullptr);
    // A NaN focus cannot be written as JSON, so this first save must fail.
    cam->GetDataInstance()->SetFloat(CAMERA_FOCUS, std::nan(""));
    std::string error;
    EXPECT_FALSE(host::SaveSceneFile(doc, path.string(), error));
    EXPECT_EQ(error, path.string() + ": objects[0]: parameter \"CAMERA_FOCUS\" holds a number "
                                     "JSON cannot hold");
    std::ifstream in(path);
    std::string content;
    std::getline(in, content, '\0'); // the whole file (GCC 12 -O3 misreads istreambuf_iterator)
    EXPECT_EQ(content, "previous");  // untouched
    // With a valid focus the save succeeds, and the value reloads unchanged.
    cam->GetDataInstance()->SetFloat(CAMERA_FOCUS, 12.0);
    ASSERT_TRUE(host::SaveSceneFile(doc, path.string(), error)) << error;
    BaseDocument* back = Load(path.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<CameraObject*>(back->GetFirstObject())->GetFocus(), 12.0);
    // No file named like ovrin_save.json.tmp may remain in the folder after the failed and the
    // successful save.
    for (const auto& f : fs::directory_iterator(path.parent_path()))
        EXPECT_EQ(f.path().string().find("ovrin_save.json.tmp"), std::string::npos);
    fs::remove(path);
    BaseDocument::Free(back);
    BaseDocument::Free(doc);
}

TEST_F(SceneFiles, ASaveTheSystemRefusesSaysWhyAndLeavesNothing) {
    // A folder that does not exist, and a folder in the file's place.
    const fs::path dir = fs::path(testing::TempDir()) / "ovrin_refused_save";
    // A folder carrying the target file's name provides the "Is a directory" case.
    fs::create_directories(dir / "taken.json");
    struct Case {
        fs::path path;
        const char* reason;
    } cases[] = {{dir / "missing" / "scene.json", "No such file or directory"},
                 {dir / "taken.json", "Is a directory"}};
    BaseDocument* doc = BaseDocument::Alloc();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(host::SaveSceneFile(doc, c.path.string(), error));
        // The reason in brackets is the system's error text for the failed write.
        EXPECT_EQ(error, c.path.string() + ": cannot write the file (" + c.reason + ")");
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.json"));
    // Counts everything under dir. Only taken.json may exist, so the refused saves created neither
    // the missing folder nor any other file.
    int entries = 0;
    for ([[maybe_unused]] const auto& f : fs::recursive_directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "only the folder in the file's place";
    fs::remove_all(dir);
    BaseDocument::Free(doc);
}

// --set and scene files write a parameter through one function: the same text gives the same
// stored value, links included, and the same error after the file's place.
TEST_F(SceneFiles, AParameterFromTextIsStoredLikeTheSameValueInAFile) {
    // Builds a scene with one fixture shader named S, an active render data holding the effect,
    // and a camera with the tag. The case's parameter goes into either the tag or the effect, and
    // the other parameter list stays empty.
    const auto scene = [](const std::string& tagParams, const std::string& effectParams) {
        return R"({"shaders": [{"type": "fixture", "name": "S"}],
          "render": [{"active": true, "videoPosts": [{"type": "Ovrin360Cam", "parameters": {)" +
               effectParams + R"(}}]}],
          "objects": [{"type": "camera", "tags": [{"type": "OvrinTag", "parameters": {)" +
               tagParams + "}}]}]}";
    };
    struct Case {
        const char* node; // scene path
        const char* key;
        Int32 id;          // the key's number
        const char* text;  // as given to --set
        const char* json;  // the same value in a file
        const char* error; // empty: both succeed
    } cases[] = {
        {"objects[0].tags[0]", "OVRINTAG_DOME_FOV", 1008, "2.5", "2.5", ""},
        {"objects[0].tags[0]", "OVRINTAG_PROJECTION", 1006, "OVRINTAG_PROJECTION_DOME",
         R"("OVRINTAG_PROJECTION_DOME")", ""},
        {"objects[0].tags[0]", "OVRINTAG_STEREO_PREVIEW_PAD", 1053, "[0.5, 0.5, 1]",
         "[0.5, 0.5, 1]", ""},
        {"objects[0].tags[0]", "1052", 1052, "1036701", "1036701", ""},
        {"objects[0].tags[0]", "OVRINTAG_SEPARATION_MAP_SHADER", 1037, R"({"link": "shaders[0]"})",
         R"({"link": "shaders[0]"})", ""},
        {"objects[0].tags[0]", "OVRINTAG_SEPARATION_MAP_SHADER", 1037, "null", "null", ""},
        {"render[0].videoPosts[0]", "OVRINVP_DOME_MASK_FILE", 1012, "pixels.ppm", R"("pixels.ppm")",
         ""},
        {"render[0].videoPosts[0]", "OVRINVP_TEXT", 1017, "TITLE", R"("TITLE")", ""},
        {"render[0].videoPosts[0]", "OVRINVP_TIMECODE_OFFSET", 1098, R"({"num": 50, "den": 25})",
         R"({"num": 50, "den": 25})", ""},
        {"objects[0].tags[0]", "OVRINTAG_DOME_FOV", 1008, "wide", R"("wide")",
         "parameter \"OVRINTAG_DOME_FOV\" must be a number, not a string"},
        {"objects[0].tags[0]", "OVRINTAG_DOME_FOVV", 0, "1", "1",
         "unknown parameter \"OVRINTAG_DOME_FOVV\""},
        {"objects[0].tags[0]", "OVRINTAG_SEPARATION_MAP_SHADER", 1037, R"({"link": "shaders[1]"})",
         R"({"link": "shaders[1]"})",
         "parameter \"OVRINTAG_SEPARATION_MAP_SHADER\" links to \"shaders[1]\", which does not "
         "exist"},
    };
    BaseDocument* active = BaseDocument::Alloc();
    SetActiveDocument(active);
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // onTag decides whether the case's parameter belongs in the tag's or the effect's
        // parameter list.
        const bool onTag = std::string(c.node) == "objects[0].tags[0]";
        const std::string param = std::string("\"") + c.key + "\": " + c.json;
        std::string fileError, setError;
        // fromFile gets the parameter from JSON. fromText loads the same scene without it and then
        // sets it through SetParameterFromText, so in the success cases the two documents must end
        // with equal containers.
        BaseDocument* fromFile = host::ReadScene(scene(onTag ? param : "", onTag ? "" : param),
                                                 "scene.json", fixtures, fileError);
        BaseDocument* fromText = host::ReadScene(scene("", ""), "scene.json", fixtures, setError);
        ASSERT_NE(fromText, nullptr) << setError;
        BaseList2D* node = host::FindScenePath(fromText, c.node);
        ASSERT_NE(node, nullptr);
        // The fixtures folder is passed as the base for file names here as well, so pixels.ppm
        // resolves the same way it does in ReadScene.
        const bool set =
            host::SetParameterFromText(node, c.key, c.text, {fixtures, false, nullptr}, setError);
        // On failure, the file's message is the text path's message prefixed with the file name
        // and the node's place, so both paths share one wording.
        if (*c.error) {
            EXPECT_EQ(fromFile, nullptr);
            EXPECT_EQ(fileError, std::string("scene.json: ") + c.node + ": " + c.error);
            EXPECT_FALSE(set);
            EXPECT_EQ(setError, c.error);
        } else {
            ASSERT_NE(fromFile, nullptr) << fileError;
            ASSERT_TRUE(set) << setError;
            const BaseList2D* fileNode = host::FindScenePath(fromFile, c.node);
            ASSERT_NE(fileNode, nullptr);
            // The whole containers agree, so the value went under the same id.
            int compared = 0;
            expectSameNodes(fileNode, node, fromFile, fromText, compared);
            // The value must exist under the case's id, so the containers cannot agree merely
            // because both lack it.
            EXPECT_NE(node->GetDataInstance()->GetDataPointer(c.id), nullptr);
        }
        BaseDocument::Free(fromFile);
        BaseDocument::Free(fromText);
        ++checked;
    }
    EXPECT_EQ(checked, 12);
    // The active document is cleared before it is freed.
    SetActiveDocument(nullptr);
    BaseDocument::Free(active);
}

} // namespace
