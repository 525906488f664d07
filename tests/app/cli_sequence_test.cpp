// Sequences on the command line: reproject and render --frames with '#' runs, a missing frame,
// --skip-existing, and the '#' rules.
#include "command_line.h"
#include "support/test_image.h"

namespace {

using namespace cli_test;

// Fixture for frame sequences; ownLines drops the plug-in's "--- Ovrin360Cam: " console lines so
// only the command's own lines are compared.
class Sequence : public CommandLine {
protected:
    // Panoramas pano.0001.png … pano.NNNN.png, 64 × 32, each a little brighter.
    void WritePanoramas(int count) {
        for (int f = 1; f <= count; ++f) {
            std::vector<float> rgb(64 * 32 * 3);
            for (size_t i = 0; i < rgb.size(); ++i)
                rgb[i] = float(i % 97) / 97.0f * 0.5f + 0.1f * float(f);
            char name[32];
            // %04d pads the number to four digits, e.g. frame 3 becomes "pano.0003.png", matching
            // the four-'#' run used by the commands.
            std::snprintf(name, sizeof name, "pano.%04d.png", f);
            ASSERT_TRUE(testing_support::WriteRgbImage((dir / name).string(), 64, 32, rgb));
        }
    }
    // The lines of the command's own, without the plug-in's console lines.
    static std::vector<std::string> ownLines(const Outcome& o) {
        std::vector<std::string> lines;
        for (const std::string& line : o.errLines)
            if (line.rfind("--- Ovrin360Cam: ", 0) != 0)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(Sequence, ReprojectsANumberedSequenceAndSkipsFramesAlreadyWritten) {
    WritePanoramas(3);
    const std::vector<std::string> args = {"reproject", "pano.####.png", "--preset", "fulldome",
                                           "--size",    "32x32",         "--frames", "1-3",
                                           "-o",        "dome.####.png"};
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 0);
    // A full first run writes each of the three frames in order, one "wrote" line each.
    EXPECT_EQ(ownLines(o), (std::vector<std::string>{"wrote dome.0001.png", "wrote dome.0002.png",
                                                     "wrote dome.0003.png"}));
    // Each frame from its own panorama.
    EXPECT_NE(readFile(dir / "dome.0001.png"), readFile(dir / "dome.0003.png"));

    // Frame 2's bytes are kept before it is deleted, so the rerun's output can be compared with
    // them. Equal bytes show that a rerender gives the same file.
    const std::string second = readFile(dir / "dome.0002.png");
    fs::remove(dir / "dome.0002.png");
    std::vector<std::string> again = args;
    // With --skip-existing, frames 1 and 3 still exist and are left alone, so only frame 2 is
    // rendered and the summary counts 2.
    again.push_back("--skip-existing");
    o = Run(again);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(ownLines(o), (std::vector<std::string>{"wrote dome.0002.png",
                                                     "left 2 frame(s) alone: their files exist"}));
    EXPECT_EQ(readFile(dir / "dome.0002.png"), second);

    // Resuming needs only the panoramas of the frames still to render.
    fs::remove(dir / "pano.0001.png");
    fs::remove(dir / "dome.0003.png");
    o = Run(again);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(ownLines(o), (std::vector<std::string>{"wrote dome.0003.png",
                                                     "left 2 frame(s) alone: their files exist"}));
}

TEST_F(Sequence, AMissingFrameIsNamedAndTheFramesBeforeItStay) {
    WritePanoramas(4);
    fs::remove(dir / "pano.0003.png");
    const Outcome o = Run({"reproject", "pano.####.png", "--preset", "fisheye", "--size", "24x24",
                           "--frames", "1-4", "-o", "out.####.png"});
    EXPECT_EQ(o.exitCode, 2);
    // Frames run in order and stop at the first failure: frames 1 and 2 are written, 3 fails with
    // its frame number in the message, and 4 is never tried.
    EXPECT_EQ(ownLines(o),
              (std::vector<std::string>{
                  "ovrin360: cannot read image \"pano.0003.png\" (frame 3): no such file"}));
    EXPECT_TRUE(fs::is_regular_file(dir / "out.0001.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out.0002.png"));
    EXPECT_FALSE(fs::exists(dir / "out.0003.png"));
    EXPECT_FALSE(fs::exists(dir / "out.0004.png"));
}

TEST_F(Sequence, FrameNumberRulesGiveOneLineAndNoFile) {
    WritePanoramas(1);
    // A folder named like frame 7's input, for the case that reads "isdir.#.png" with --frames
    // 7-8.
    fs::create_directory(dir / "isdir.7.png");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"render", "ok.json", "--frames", "1-3", "-o", "out.png"},
         "ovrin360: --frames 1-3 writes 3 frames, but the output \"out.png\" has no '#' run for "
         "the frame number (for example \"dome.####.png\")"},
        {{"reproject", "pano.####.png", "--preset", "fulldome", "--frames", "0-1", "-o",
          "dome.png"},
         "ovrin360: --frames 0-1 writes 2 frames, but the output \"dome.png\" has no '#' run for "
         "the frame number (for example \"dome.####.png\")"},
        {{"reproject", "pano.####.png", "--preset", "fulldome", "-o", "dome.png"},
         "ovrin360: the image \"pano.####.png\" has a '#' run for the frame number: give the "
         "frames with --frames A-B"},
        {{"reproject", "pano.####.png", "--preset", "fulldome", "--frames", "5-6", "-o",
          "dome.#.png"},
         "ovrin360: cannot read image \"pano.0005.png\" (frame 5): no such file"},
        {{"reproject", "isdir.#.png", "--preset", "fulldome", "--frames", "7-8", "-o",
          "dome.#.png"},
         "ovrin360: cannot read image \"isdir.7.png\" (frame 7): is a directory"},
    };
    // The listing is taken once after setup; no case may add a file, so it must be equal after
    // every run.
    const std::set<std::string> before = listing(dir);
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(errorLine(o), c.line);
        EXPECT_EQ(listing(dir), before);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

// Without --frame, render takes the scene's current frame, below zero as above.
TEST_F(Sequence, RenderWithoutAFrameRendersTheScenesCurrentFrame) {
    // current is -5, between the keys at -10 and 0, so the linear rotation changes from frame to
    // frame there. The render without --frame must equal --frame -5 and differ from --frame -4.
    std::string scene = sceneJson(R"("time": {"fps": 25, "min": -10, "max": 10, "current": -5}, )");
    const std::string cam = R"("name": "Cam", )";
    // The tracks are inserted right after the camera's name inside its object; scene.find(cam)
    // assumes sceneJson has a camera named "Cam".
    scene.insert(scene.find(cam) + cam.size(),
                 R"("tracks": {"rotation": {"interpolation": "linear",
                    "keys": {"-10": [0, 0, 0], "0": [1, 0.3, 0]}}}, )");
    Write("turn.json", scene);
    ASSERT_EQ(Run({"render", "turn.json", "-o", "current.png"}).exitCode, 0);
    ASSERT_EQ(Run({"render", "turn.json", "--frame", "-5", "-o", "five.png"}).exitCode, 0);
    ASSERT_EQ(Run({"render", "turn.json", "--frame", "-4", "-o", "four.png"}).exitCode, 0);
    EXPECT_EQ(readFile(dir / "current.png"), readFile(dir / "five.png"));
    EXPECT_NE(readFile(dir / "current.png"),
              readFile(dir / "four.png")); // the camera turns every frame
}

TEST_F(Sequence, AKeyFramedSceneRendersEachFrameOfARangeAsItsOwnRenderDoes) {
    // The camera turns from frame 0 to 4, then holds.
    std::string scene = sceneJson(R"("time": {"fps": 25, "min": 0, "max": 10}, )");
    const std::string cam = R"("name": "Cam", )";
    scene.insert(scene.find(cam) + cam.size(),
                 R"("tracks": {"rotation": {"interpolation": "smooth",
                    "keys": {"0": [0, 0, 0], "4": [0.8, 0.3, 0]}}}, )");
    Write("zoom.json", scene);
    // A single '#' gives unpadded numbers, seq.0.png to seq.6.png, which is why the comparison
    // below builds names with to_string.
    Outcome o = Run({"render", "zoom.json", "--frames", "0-6", "-o", "seq.#.png"});
    ASSERT_EQ(o.exitCode, 0) << (o.errLines.empty() ? "" : o.errLines.back());
    int compared = 0;
    // Frames 0 and 2 fall on the smooth turn between keys 0 and 4; frames 5 and 6 fall after the
    // last key, where the rotation holds.
    for (int f : {0, 2, 5, 6}) {
        SCOPED_TRACE(f);
        o = Run({"render", "zoom.json", "--frame", std::to_string(f), "-o", "one.png"});
        ASSERT_EQ(o.exitCode, 0);
        // Each single-frame render must give exactly the bytes of the same frame from the range
        // render, so rendering a range adds no state carried between frames.
        EXPECT_EQ(readFile(dir / "one.png"), readFile(dir / ("seq." + std::to_string(f) + ".png")));
        ++compared;
    }
    EXPECT_EQ(compared, 4);
    EXPECT_NE(readFile(dir / "seq.0.png"), readFile(dir / "seq.4.png")); // the camera turned
}

} // namespace
