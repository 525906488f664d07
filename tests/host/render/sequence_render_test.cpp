// Sequences through the host's renderer: a scene file whose camera moves on some frames, over a
// numbered panorama per frame; the lens work kept between frames; missing frames; frames left
// alone; the memory of a long run.
#include "OvrinTag/ovrin_fixture.h"
#include "document_render.h"
#include "image_file.h"
#include "image_output.h"
#include "scene/scene_file.h"
#include "support/test_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DocumentFree {
    void operator()(BaseDocument* doc) const { BaseDocument::Free(doc); }
};
using DocumentPtr = std::unique_ptr<BaseDocument, DocumentFree>;

// The resident memory of this process, in bytes.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

class SequenceRender : public testing::Test {
protected:
    void SetUp() override {
        RegisterOvrinNodeTypes();
        dir = testing_support::TempImagePath("sequence");
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Panorama frames first … last as env.####.exr, each a different pattern (frame f's red
    // follows u with a phase of f/7, green follows v).
    void WritePanoramas(int first, int last, int w = 64, int h = 32) {
        for (int f = first; f <= last; ++f) {
            std::vector<float> rgb(size_t(w) * size_t(h) * 3);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float* c = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
                    c[0] = float(std::fmod((x + 0.5) / w + f / 7.0, 1.0));
                    c[1] = float((y + 0.5) / h);
                    c[2] = float(f) / 10.0f;
                }
            ASSERT_TRUE(testing_support::WriteRgbImage(
                host::ExpandFrameNumber(dir + "/env.####.exr", f), w, h, rgb));
        }
    }

    // A dome camera over the panorama sequence, rendering size × size; tracks go on the camera,
    // tagTracks on its Ovrin tag.
    DocumentPtr Scene(const std::string& tracks, int size = 48,
                      const std::string& tagTracks = "{}") {
        const std::string text =
            R"({"time": {"fps": 24, "min": 0, "max": 300},
          "environment": {"image": "env.####.exr"},
          "render": [{"name": "R", "active": true, "parameters": {"RENDERDATA_WIDTH": )" +
            std::to_string(size) + R"(, "RENDERDATA_HEIGHT": )" + std::to_string(size) + R"(},
            "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
          "objects": [{"type": "camera", "name": "Cam", "tracks": )" +
            tracks + R"(, "tags": [{"type": "OvrinTag",
            "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"},
            "tracks": )" +
            tagTracks + "}]}]}";
        std::string error;
        DocumentPtr doc(host::ReadScene(text, "scene.json", dir, error));
        EXPECT_TRUE(doc) << error;
        return doc;
    }

    bool Render(BaseDocument* doc, int first, int last, const std::string& output,
                host::RenderOutcome& outcome, std::string& error, bool skipExisting = false) {
        host::RenderJob job;
        job.firstFrame = first;
        job.lastFrame = last;
        job.threads = 2;
        job.output = output;
        job.skipExisting = skipExisting;
        return host::RenderDocument(doc, job, outcome, error);
    }

    std::string dir;
};

// Holds still on frames 0-1, turns on 2-3, holds still on 3-5.
const char* const movingCamera = R"({"rotation": {"keys": {"0": [0, 0, 0], "1": [0, 0, 0],
    "3": [0.6, 0.2, 0.1], "5": [0.6, 0.2, 0.1]}}})";

TEST_F(SequenceRender, FramesOfASequenceEqualEachFrameRenderedAloneWithTheLensWorkKeptWhileStill) {
    WritePanoramas(0, 5);
    DocumentPtr doc = Scene(movingCamera);
    ASSERT_TRUE(doc);
    host::RenderOutcome sequence;
    std::string error;
    ASSERT_TRUE(Render(doc.get(), 0, 5, dir + "/dome.##.exr", sequence, error)) << error;
    ASSERT_EQ(sequence.files.size(), 6u);
    // Frame 0 calls the lens, 1 repeats it, 2 and 3 call it again (the camera turns), 4 and 5
    // repeat frame 3's.
    EXPECT_EQ(sequence.reusedPasses, 3);

    int compared = 0;
    for (int f = 0; f <= 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        host::RenderOutcome alone;
        ASSERT_TRUE(Render(doc.get(), f, f, "", alone, error)) << error;
        EXPECT_EQ(alone.reusedPasses, 0);
        host::ImagePixels written;
        ASSERT_TRUE(host::ReadImageFile(sequence.files[size_t(f)], written, error)) << error;
        ASSERT_EQ(written.rgba.size(), alone.lastFrame.rgba.size());
        EXPECT_TRUE(written.rgba == alone.lastFrame.rgba); // bit for bit
        ++compared;
    }
    EXPECT_EQ(compared, 6);
    // The frames differ: each has its own panorama, and the camera turns.
    host::ImagePixels first, last;
    ASSERT_TRUE(host::ReadImageFile(sequence.files.front(), first, error));
    ASSERT_TRUE(host::ReadImageFile(sequence.files.back(), last, error));
    EXPECT_FALSE(first.rgba == last.rgba);
}

TEST_F(SequenceRender, AKeyFramedFieldOfViewTakesEachFramesValueInASequence) {
    WritePanoramas(0, 3);
    DocumentPtr doc = Scene(R"({})", 32, R"({"OVRINTAG_DOME_FOV": {"keys": {"1": 3.14159,
        "3": 2.2}}})");
    ASSERT_TRUE(doc);
    host::RenderOutcome sequence;
    std::string error;
    ASSERT_TRUE(Render(doc.get(), 0, 3, dir + "/dome.#.exr", sequence, error)) << error;
    // Frames 0 and 1 share the field of view; 2 and 3 each have their own.
    EXPECT_EQ(sequence.reusedPasses, 1);
    int compared = 0;
    for (int f = 0; f <= 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        host::RenderOutcome alone;
        ASSERT_TRUE(Render(doc.get(), f, f, "", alone, error)) << error;
        host::ImagePixels written;
        ASSERT_TRUE(host::ReadImageFile(sequence.files[size_t(f)], written, error)) << error;
        EXPECT_TRUE(written.rgba == alone.lastFrame.rgba);
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}

// A stereo panorama looking at a ball, toed in to meet 200 units ahead; camera is the camera's
// placement or its tracks, eyes its tag's eye separation or the tag's tracks.
DocumentPtr StereoScene(const std::string& camera, const std::string& eyes,
                        const std::string& dir) {
    const std::string text = R"({"time": {"fps": 24, "min": 0, "max": 10},
      "render": [{"name": "R", "active": true, "parameters": {"RENDERDATA_WIDTH": 64,
        "RENDERDATA_HEIGHT": 64, "RENDERDATA_STEREO": true},
        "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
      "objects": [{"type": "camera", "name": "Cam", )" +
                             camera + R"(, "tags": [{"type": "OvrinTag", )" + eyes + R"(}]},
        {"type": "light", "position": [200, 400, -300]},
        {"type": "sphere", "position": [0, 0, 150], "parameters": {"PRIM_SPHERE_RADIUS": 60}}]})";
    std::string error;
    DocumentPtr doc(host::ReadScene(text, "scene.json", dir, error));
    EXPECT_TRUE(doc) << error;
    return doc;
}

TEST_F(SequenceRender, StereoEyesFollowAMovingCameraAndAKeyFramedEyeSeparation) {
    // The camera backs away and the eyes move apart over frames 0-2; frame 2 of the sequence
    // must be the picture of a camera standing still where the move ends.
    const std::string lens = R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_PANORAMA",
        "OVRINTAG_STEREO_CONVERGENCE_MODE": 1, "OVRINTAG_STEREO_CONVERGENCE": 200)";
    DocumentPtr moving = StereoScene(
        R"("tracks": {"position": {"keys": {"0": [0, 0, 0], "2": [0, 30, -120]}}})",
        R"("parameters": {)" + lens +
            R"(}, "tracks": {"OVRINTAG_STEREO_EYE_SEPARATION": {"keys": {"0": 2, "2": 50}}})",
        dir);
    DocumentPtr still = StereoScene(
        R"("position": [0, 30, -120])",
        R"("parameters": {)" + lens + R"(, "OVRINTAG_STEREO_EYE_SEPARATION": 50})", dir);
    ASSERT_TRUE(moving && still);
    host::RenderOutcome sequence, alone;
    std::string error;
    ASSERT_TRUE(Render(moving.get(), 0, 2, dir + "/pano.#.exr", sequence, error)) << error;
    ASSERT_TRUE(Render(still.get(), 2, 2, "", alone, error)) << error;
    ASSERT_EQ(sequence.files.size(), 3u);
    host::ImagePixels last, first;
    ASSERT_TRUE(host::ReadImageFile(sequence.files.back(), last, error)) << error;
    ASSERT_TRUE(host::ReadImageFile(sequence.files.front(), first, error)) << error;
    ASSERT_EQ(last.rgba.size(), alone.lastFrame.rgba.size());
    EXPECT_TRUE(last.rgba == alone.lastFrame.rgba);
    EXPECT_FALSE(first.rgba == last.rgba); // the move shows
}

TEST_F(SequenceRender, AMissingPanoramaInTheMiddleIsNamedAfterTheFramesBeforeItAreWritten) {
    WritePanoramas(1, 5);
    fs::remove(dir + "/env.0003.exr");
    DocumentPtr doc = Scene(movingCamera);
    ASSERT_TRUE(doc);
    host::RenderOutcome outcome;
    std::string error;
    EXPECT_FALSE(Render(doc.get(), 1, 5, dir + "/dome.####.png", outcome, error));
    EXPECT_EQ(error, "cannot read image \"" + dir + "/env.0003.exr\" (frame 3): no such file");
    EXPECT_EQ(outcome.files,
              (std::vector<std::string>{dir + "/dome.0001.png", dir + "/dome.0002.png"}));
    std::vector<std::string> domes;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("env.", 0) != 0)
            domes.push_back(e.path().filename().string());
    std::sort(domes.begin(), domes.end());
    EXPECT_EQ(domes, (std::vector<std::string>{"dome.0001.png", "dome.0002.png"})); // no temporary
}

TEST_F(SequenceRender, SkipExistingRendersOnlyTheFramesNotOnDisk) {
    WritePanoramas(0, 3);
    DocumentPtr doc = Scene(movingCamera);
    ASSERT_TRUE(doc);
    host::RenderOutcome outcome;
    std::string error;
    ASSERT_TRUE(Render(doc.get(), 0, 3, dir + "/dome.#.png", outcome, error)) << error;
    ASSERT_EQ(outcome.files.size(), 4u);
    // An interrupted run: frame 2 is missing, and frame 0 is not what a render would write.
    fs::remove(dir + "/dome.2.png");
    std::ofstream(dir + "/dome.0.png") << "kept";
    ASSERT_TRUE(Render(doc.get(), 0, 3, dir + "/dome.#.png", outcome, error, true)) << error;
    EXPECT_EQ(outcome.files, std::vector<std::string>{dir + "/dome.2.png"});
    EXPECT_EQ(outcome.skipped, 3);
    EXPECT_TRUE(fs::exists(dir + "/dome.2.png"));
    std::ifstream kept(dir + "/dome.0.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(SequenceRender, TheMemoryOfA200FrameRunStaysFlat) {
    WritePanoramas(1, 200, 128, 64);
    // The camera turns all the time, so every frame also records its lens work again.
    DocumentPtr doc = Scene(R"({"rotation": {"keys": {"1": [0, 0, 0], "200": [3, 0.5, 0]}}})", 128);
    ASSERT_TRUE(doc);
    size_t atFrame20 = 0, atEnd = 0;
    host::RenderJob job;
    job.firstFrame = 1;
    job.lastFrame = 200;
    job.threads = 2;
    job.output = dir + "/dome.####.png";
    job.frameDone = [&](int done, int) {
        if (done == 20)
            atFrame20 = ResidentBytes();
        if (done == 200)
            atEnd = ResidentBytes();
    };
    host::RenderOutcome outcome;
    std::string error;
    ASSERT_TRUE(host::RenderDocument(doc.get(), job, outcome, error)) << error;
    ASSERT_EQ(outcome.files.size(), 200u);
    ASSERT_GT(atFrame20, 0u);
    // A frame's float pixels alone are 256 KiB: holding on to every frame would add 45 MiB.
    EXPECT_LT(double(atEnd), double(atFrame20) + 16.0 * 1024 * 1024)
        << "at frame 20: " << atFrame20 << " bytes, at 200: " << atEnd;
}

TEST_F(SequenceRender, ASmoothTrackEasingToItsParametersLimitRendersEveryFrame) {
    // The sphere shrinks from radius 100 to 0 by frame 2 and stays there. A smooth curve that
    // overshot its keys would give a negative radius on frame 3 and stop the run there.
    const std::string text = R"({"time": {"fps": 24, "min": 0, "max": 4},
      "render": [{"name": "R", "active": true,
        "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 16},
        "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
      "objects": [
        {"type": "sphere", "position": [0, 0, 300], "tracks": {"PRIM_SPHERE_RADIUS":
          {"interpolation": "smooth", "keys": {"0": 100, "2": 0, "4": 0}}}},
        {"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
          "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]}]})";
    std::string error;
    DocumentPtr doc(host::ReadScene(text, "scene.json", dir, error));
    ASSERT_TRUE(doc) << error;
    host::RenderOutcome outcome;
    ASSERT_TRUE(Render(doc.get(), 0, 4, dir + "/ball.#.exr", outcome, error)) << error;
    ASSERT_EQ(outcome.files.size(), 5u);
    host::ImagePixels first, vanished, last;
    ASSERT_TRUE(host::ReadImageFile(outcome.files[0], first, error));
    ASSERT_TRUE(host::ReadImageFile(outcome.files[3], vanished, error));
    ASSERT_TRUE(host::ReadImageFile(outcome.files[4], last, error));
    EXPECT_FALSE(first.rgba == last.rgba); // the sphere shows on frame 0 only
    EXPECT_TRUE(vanished.rgba == last.rgba);
}

} // namespace
