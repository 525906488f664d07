// ovrin360 pad: mouse gestures on the render camera tag's XY pad, the saved scene and the pad's
// picture, and the answers to bad gestures.
#include "command_line.h"

#include <nlohmann/json.hpp>

namespace {

using namespace cli_test;

// A panorama camera (the 200 × 100 pad) with the pad at its centre.
std::string panoramaScene() {
    // Only one camera, tagged for a panorama, with the pad value starting at (0.5, 0.5, 0), so
    // every gesture's result is read from objects[0].tags[0].
    return R"({"format": "ovrin360-scene", "version": 1,
  "render": [{"name": "R", "active": true, "parameters": {"RENDERDATA_WIDTH": 16,
    "RENDERDATA_HEIGHT": 8}, "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [{"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
    "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_PANORAMA",
                   "OVRINTAG_STEREO_PREVIEW_PAD": [0.5, 0.5, 0]}}]}]}
)";
}

// The pad value the saved scene's tag holds.
std::vector<double> savedPad(const fs::path& file) {
    const auto scene = nlohmann::json::parse(readFile(file));
    // at() throws for a missing key or index, so a saved scene without the tag's pad value fails
    // the test instead of yielding null.
    const auto& pad = scene.at("objects")
                          .at(0)
                          .at("tags")
                          .at(0)
                          .at("parameters")
                          .at("OVRINTAG_STEREO_PREVIEW_PAD");
    return pad.get<std::vector<double>>();
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string png = readFile(file);
    // Reads four bytes at 'at' as a big-endian unsigned number, as PNG stores its header fields.
    // Each byte is cast to unsigned char first so bytes above 127 are not sign-extended.
    auto be32 = [&](size_t at) {
        return int((unsigned char)png[at]) << 24 | int((unsigned char)png[at + 1]) << 16 |
               int((unsigned char)png[at + 2]) << 8 | int((unsigned char)png[at + 3]);
    };
    // In a PNG the 8-byte signature, the chunk length and "IHDR" come first, so width sits at byte
    // 16 and height at byte 20. A file too short for both gives {0, 0}, which no expected size
    // matches.
    return png.size() > 24 ? std::pair{be32(16), be32(20)} : std::pair{0, 0};
}

// A click at pixel (50, 25) on the 200 × 100 pad gives 50/200 = 0.25 and 25/100 = 0.25, which must
// appear both in stdout and in the saved tag. The picture must be the pad's own 200 × 100.
TEST_F(CommandLine, PadClickSavesTheNewValueAndAPictureOfThePad) {
    Write("pano.json", panoramaScene());
    const Outcome o =
        Run({"pad", "pano.json", "--click", "50,25", "-o", "picked.json", "--image", "pad.png"});
    ASSERT_EQ(o.exitCode, 0) << (o.errLines.empty() ? "" : o.errLines.back());
    EXPECT_EQ(o.out.rfind("pad 0.25 0.25 0", 0), 0u) << o.out;
    EXPECT_EQ(savedPad(dir / "picked.json"), (std::vector<double>{0.25, 0.25, 0}));
    EXPECT_EQ(pngSize(dir / "pad.png"), (std::pair{200, 100}));
}

TEST_F(CommandLine, PadGesturesRunInTheOrderGiven) {
    Write("pano.json", panoramaScene());
    // The last gesture decides: a drag ending at (40, 60), or a click at (10, 10). The pad
    // computes in single precision.
    ASSERT_EQ(Run({"pad", "pano.json", "--click", "10,10", "--drag", "20,20:40,60", "-o", "a.json"})
                  .exitCode,
              0);
    // The expected values are divided in float and then widened to double, so they match a pad
    // stored from single precision exactly. 40/200 in double would be 0.2 exactly as a double and
    // could differ from the float result.
    EXPECT_EQ(savedPad(dir / "a.json"), (std::vector<double>{40.0f / 200.0f, 60.0f / 100.0f, 0}));
    ASSERT_EQ(Run({"pad", "pano.json", "--drag", "20,20:40,60", "--click", "10,10", "-o", "b.json"})
                  .exitCode,
              0);
    EXPECT_EQ(savedPad(dir / "b.json"), (std::vector<double>{10.0f / 200.0f, 10.0f / 100.0f, 0}));
}

// Each case must exit with 2, print its exact line, print nothing on stdout and leave the folder
// listing as it was.
TEST_F(CommandLine, BadPadInputGivesOneLineAndNoFile) {
    Write("pano.json", panoramaScene());
    Write("untagged.json", R"({"format": "ovrin360-scene", "version": 1,
      "objects": [{"type": "camera", "name": "Plain"}]})");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"pad", "pano.json", "--click", "1.5,2", "-o", "x.json"},
         "ovrin360: --click \"1.5,2\" is not X,Y (two whole numbers)"},
        {{"pad", "pano.json", "--drag", "5,5", "-o", "x.json"},
         "ovrin360: --drag \"5,5\" needs at least two points X,Y:X,Y"},
        {{"pad", "pano.json", "--drag", "5,5:a,b", "-o", "x.json"},
         "ovrin360: --drag \"5,5:a,b\" is not X,Y:X,Y[:X,Y]... (pairs of whole numbers)"},
        {{"pad", "untagged.json", "--click", "5,5", "-o", "x.json"},
         "ovrin360: \"untagged.json\" has no camera with an Ovrin tag to pick a direction for"},
        {{"pad", "pano.json", "--click", "5,5", "--image", "nope/x.png"},
         "ovrin360: cannot write \"nope/x.png\": the folder \"nope\" does not exist"},
        // Both files are checked before either is written.
        {{"pad", "pano.json", "--click", "10,10", "--image", "padok.png", "-o", "isdir.png"},
         "ovrin360: cannot write \"isdir.png\": it is a directory"},
        {{"pad", "pano.json", "--click", "10,10", "--image", "isdir.png", "-o", "x.json"},
         "ovrin360: cannot write \"isdir.png\": it is a directory"},
        {{"pad", "pano.json", "--click", "10,10", "--image", "pad.xyz", "-o", "x.json"},
         "ovrin360: cannot write image \"pad.xyz\": unknown file type \".xyz\" (use .exr, .png, "
         ".tif or .jpg)"},
    };
    // The listing is retaken for each case, so a file left by one case cannot mask a file written
    // by the next.
    for (const Case& c : cases) {
        const auto before = listing(dir);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.line;
        EXPECT_EQ(errorLine(o), c.line);
        // An empty stdout shows the refusal came before any gesture ran, since a run gesture
        // prints its "pad …" line.
        EXPECT_EQ(o.out, "") << c.line; // refused before the gestures
        EXPECT_EQ(listing(dir), before) << c.line;
    }
}

} // namespace
