// Key frames in scene files: tracks read from a file, evaluated at the document's time, saved
// back, and the error line of a bad track.
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "scene/scene_file.h"
#include "scene/scene_tracks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DocumentFree {
    void operator()(BaseDocument* doc) const { BaseDocument::Free(doc); }
};
using DocumentPtr = std::unique_ptr<BaseDocument, DocumentFree>;

// A camera with the given tracks, at 24 frames per second.
std::string sceneWithTracks(const std::string& tracks) {
    return R"({"time": {"fps": 24, "min": 0, "max": 48},
      "objects": [{"type": "camera", "name": "Cam", "position": [1, 2, 3],
                   "tracks": )" +
           tracks + "}]}";
}

DocumentPtr Read(const std::string& text) {
    std::string error;
    DocumentPtr doc(host::ReadScene(text, "scene.json", "", error));
    EXPECT_TRUE(doc) << error;
    return doc;
}

// The camera after the document is evaluated at frame.
BaseObject* CameraAt(BaseDocument* doc, double frame) {
    doc->SetTime(BaseTime(frame, 24.0));
    EXPECT_TRUE(doc->ExecutePasses(nullptr, true, false, false, 0));
    return doc->GetFirstObject();
}

TEST(SceneTracks, ValuesAtAndBetweenKeysAndHeldBeforeTheFirstAndAfterTheLast) {
    // Linear: straight lines between keys. Smooth through 0 → 10 → 30 at frames 0, 10, 20:
    // the middle key's slope is (30 − 0)/20 = 1.5 a frame, the ends' 0; at t = ½ the Hermite
    // weights are ½, ⅛, ½, −⅛, so frame 5 gives ½·10 − ⅛·10·1.5 = 3.125 and frame 15
    // ½·10 + ⅛·10·1.5 + ½·30 = 21.875. Frame 2.5 (t = ¼): h01 = 3t² − 2t³ = 0.15625 and
    // h11 = t³ − t² = −0.046875, so 0.15625·10 − 0.046875·10·1.5 = 0.859375. The focal length
    // track is that curve lifted by 1 (a focal length must be positive); the weights of the
    // values add up to 1, so every value is lifted by 1.
    DocumentPtr doc = Read(sceneWithTracks(R"({
        "position": {"keys": {"0": [0, 0, 0], "10": [10, -20, 5], "20": [30, -20, 5]}},
        "CAMERA_FOCUS": {"interpolation": "smooth", "keys": {"20": 31, "0": 1, "10": 11}}})"));
    ASSERT_TRUE(doc);
    struct Case {
        double frame;
        Vector position;
        double focus;
    } cases[] = {
        {-5, Vector(0, 0, 0), 0}, // before the first key: held
        {0, Vector(0, 0, 0), 0},  // at a key
        {2.5, Vector(2.5, -5, 1.25), 0.859375},
        {5, Vector(5, -10, 2.5), 3.125},  // between keys
        {10, Vector(10, -20, 5), 10},     // at the middle key
        {15, Vector(20, -20, 5), 21.875}, // between keys, after the turn
        {20, Vector(30, -20, 5), 30},     // the last key
        {100, Vector(30, -20, 5), 30},    // after the last key: held
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        BaseObject* cam = CameraAt(doc.get(), c.frame);
        EXPECT_NEAR(cam->GetRelPos().x, c.position.x, 1e-12);
        EXPECT_NEAR(cam->GetRelPos().y, c.position.y, 1e-12);
        EXPECT_NEAR(cam->GetRelPos().z, c.position.z, 1e-12);
        EXPECT_NEAR(cam->GetDataInstance()->GetFloat(CAMERA_FOCUS), c.focus + 1, 1e-12);
        ++checked;
    }
    EXPECT_EQ(checked, 8);
}

TEST(SceneTracks, AWholeNumberParameterHoldsEachKeyUntilTheNext) {
    DocumentPtr doc = Read(sceneWithTracks(
        R"({"CAMERA_STEREO_CONVERGENCE_MODE": {"interpolation": "smooth",
            "keys": {"0": 0, "10": 1}}})"));
    ASSERT_TRUE(doc);
    const struct {
        double frame;
        Int32 mode;
    } cases[] = {{0, 0}, {5, 0}, {9.5, 0}, {10, 1}, {30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(CameraAt(doc.get(), c.frame)
                      ->GetDataInstance()
                      ->GetInt32(CAMERA_STEREO_CONVERGENCE_MODE),
                  c.mode);
    }
    // Saved as whole numbers, as written.
    std::string saved, error;
    ASSERT_TRUE(host::WriteScene(doc.get(), saved, error)) << error;
    const std::string keys = "\"keys\": {\n            \"0\": 0,\n            \"10\": 1\n";
    EXPECT_NE(saved.find(keys), std::string::npos) << saved;
}

TEST(SceneTracks, ALoadedSceneShowsItsCurrentFrameAndSavesItsTracksBack) {
    const std::string text = R"({"time": {"fps": 24, "min": 0, "max": 48, "current": 12},
      "objects": [{"type": "camera", "tracks": {
        "rotation": {"interpolation": "smooth", "keys": {"0": [0, 0, 0], "24": [1, 0.5, 0]}},
        "CAMERA_FOCUS": {"keys": {"0": 20, "24": 44, "12.5": 30}}}}]})";
    DocumentPtr doc = Read(text);
    ASSERT_TRUE(doc);
    // Frame 12 is half way along the rotation's single (eased) segment, and 12/12.5 of the way
    // from 20 to 30 in the focus's first.
    EXPECT_DOUBLE_EQ(doc->GetFirstObject()->GetRelRot().x, 0.5);
    EXPECT_DOUBLE_EQ(doc->GetFirstObject()->GetDataInstance()->GetFloat(CAMERA_FOCUS),
                     20 + 10 * 12 / 12.5);

    std::string saved, error;
    ASSERT_TRUE(host::WriteScene(doc.get(), saved, error)) << error;
    DocumentPtr again = Read(saved);
    ASSERT_TRUE(again);
    std::string savedAgain;
    ASSERT_TRUE(host::WriteScene(again.get(), savedAgain, error)) << error;
    EXPECT_EQ(saved, savedAgain);
    EXPECT_NE(saved.find(R"("12.5": 30.0)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("interpolation": "smooth")"), std::string::npos) << saved;
    const BaseObject* cam = CameraAt(again.get(), 24);
    EXPECT_DOUBLE_EQ(cam->GetRelRot().y, 0.5);
    EXPECT_DOUBLE_EQ(cam->GetDataInstance()->GetFloat(CAMERA_FOCUS), 44);
}

TEST(SceneTracks, ABadTrackGivesOneErrorLineNamingTheTrack) {
    struct Case {
        std::string tracks, error;
    } cases[] = {
        {R"({"position": {"keys": {"0": [0, 0]}}})",
         "key \"0\" must be a number or a list of three numbers, not a list"},
        {R"({"position": {"keys": {"0": 4}}})",
         "key \"0\": \"position\" takes a list of three numbers"},
        {R"({"position": {"keys": {"first": [0, 0, 0]}}})", "key \"first\" is not a frame number"},
        {R"({"position": {"keys": {}}})", "\"keys\" holds no key"},
        {R"({"position": {"interpolation": "cubic", "keys": {"0": [0, 0, 0]}}})",
         "\"interpolation\" must be \"linear\" or \"smooth\", not \"cubic\""},
        {R"({"position": {"keys": {"1": [0, 0, 0], "1.0": [1, 1, 1]}}})", "two keys at frame 1"},
        {R"({"position": {"key": {"1": [0, 0, 0]}}})", "unknown key \"key\""},
        {R"({"CAMERA_FOCUS": {"keys": {"0": 1, "5": [1, 2, 3]}}})",
         "key \"5\" is not of the same kind as the first key"},
        {R"({"CAMERA_FOKUS": {"keys": {"0": 1}}})", "unknown parameter \"CAMERA_FOKUS\""},
        // Every key is checked as the scene loads, not only the first: a later one outside
        // its parameter's range or its placement's bounds would otherwise stop a render part way.
        {R"({"CAMERA_FOCUS": {"keys": {"0": 10, "3": -50, "6": 20}}})",
         "key \"3\": parameter \"CAMERA_FOCUS\" is -50, outside 0.001 to 1e+12"},
        {R"({"CAMERA_FOCUS": {"keys": {"0": [1, 2, 3]}}})",
         "key \"0\": parameter \"CAMERA_FOCUS\" must be a number, not a list"},
        {R"({"position": {"keys": {"0": [0, 0, 0], "5": [1e13, 0, 0]}}})",
         "key \"5\": \"position\" must keep each of x, y, z within -1e+12 to 1e+12 (scene "
         "units), not [1e+13, 0, 0]"},
        {R"({"scale": {"keys": {"2": [1, 0, 1], "0": [1, 1, 1]}}})",
         "key \"2\": \"scale\" must keep each of x, y, z within sizes from 1e-06 to 1e+06, "
         "not [1, 0, 1]"},
        {R"({"rotation": {"keys": {"0": [0, 0, 0], "1": [0, -2e6, 0]}}})",
         "key \"1\": \"rotation\" must keep each of x, y, z within -1e+06 to 1e+06 "
         "(radians), not [0, -2e+06, 0]"},
        // Two valid sizes of opposite sign would pass through 0 between them (a mirror is a
        // negative scale that holds throughout).
        {R"({"scale": {"keys": {"0": [1, 1, 1], "10": [1, 2, 1], "20": [1, -2, 1]}}})",
         "keys \"10\" and \"20\" differ in the sign of y, so \"scale\" would pass through 0 "
         "between them"},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracks);
        std::string error;
        BaseDocument* doc = host::ReadScene(sceneWithTracks(c.tracks), "scene.json", "", error);
        EXPECT_EQ(doc, nullptr);
        const std::string name = c.tracks.substr(2, c.tracks.find('"', 2) - 2);
        EXPECT_EQ(error, "scene.json: objects[0].tracks." + name + ": " + c.error);
        BaseDocument::Free(doc);
        ++checked;
    }
    EXPECT_EQ(checked, 15);

    std::string error;
    BaseDocument* mirrored = host::ReadScene(
        sceneWithTracks(R"({"scale": {"keys": {"0": [-1, 1, 1], "10": [-2, 1, 1]}}})"),
        "scene.json", "", error);
    EXPECT_NE(mirrored, nullptr) << error;
    BaseDocument::Free(mirrored);
}

TEST(SceneTracks, ASmoothCurveStaysBetweenEachPairOfKeys) {
    // Position: 100 → 0 → 0. The middle key is where the move stops, so its slope is 0 and the
    // flat segment after it stays 0 (through the neighbours, the slope would be −25 a frame and
    // the curve would dip to −6.25 at frame 3). Rotation: 0 → 10 → 11 at frames 0, 1, 11. The
    // slope through the neighbours (1 a frame) is more than 3 × the second segment's 0.1, so it
    // is limited to 0.3; at frame 6 (t = ½) the curve gives ½·10 + ⅛·10·0.3 + ½·11 = 10.875
    // (unlimited, 11.75: past the last key).
    DocumentPtr doc = Read(sceneWithTracks(R"({
        "position": {"interpolation": "smooth",
                     "keys": {"0": [100, 0, 0], "2": [0, 0, 0], "4": [0, 0, 0]}},
        "rotation": {"interpolation": "smooth",
                     "keys": {"0": [0, 0, 0], "1": [10, 0, 0], "11": [11, 0, 0]}}})"));
    ASSERT_TRUE(doc);
    const double position[] = {100, 50, 0, 0, 0};
    for (int f = 0; f <= 4; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(CameraAt(doc.get(), f)->GetRelPos().x, position[f]);
    }
    EXPECT_NEAR(CameraAt(doc.get(), 6)->GetRelRot().x, 10.875, 1e-12);
    int checked = 0;
    for (double f = 0; f <= 12; f += 0.25) {
        SCOPED_TRACE(f);
        const BaseObject* cam = CameraAt(doc.get(), f);
        const double x = cam->GetRelPos().x, turn = cam->GetRelRot().x;
        EXPECT_TRUE(x >= 0 && x <= 100) << x;
        EXPECT_TRUE(f <= 1 ? turn >= 0 && turn <= 10 : turn >= 10 && turn <= 11) << turn;
        ++checked;
    }
    EXPECT_EQ(checked, 49);
}

} // namespace
