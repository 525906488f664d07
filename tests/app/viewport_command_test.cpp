// ovrin360 viewport as a user runs it: the picture it writes shows the lens's coverage where the
// wire projects and not behind what hides it, and the stereo eyes on the sides the preview
// direction puts them; bad options get one clear line and no picture.
#include "command_line.h"

#include "image_file.h"

#include <array>
#include <cmath>

namespace {

using namespace cli_test;

// A tagged camera at the origin looking along +z, with more tag parameters in tag and more
// objects in objects.
std::string cameraScene(const std::string& tag, const std::string& objects = "") {
    return R"({"format": "ovrin360-scene", "version": 1,
  "render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 16},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [)" +
           objects + R"({"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
    "parameters": {)" +
           tag + R"(}}]}]}
)";
}

struct Picture {
    host::ImagePixels pixels;
    // The pixel in 8-bit levels, as the file holds it.
    std::array<int, 3> At(int x, int y) const {
        const float* p = pixels.Pixel(x, y);
        return {int(std::lround(p[0] * 255)), int(std::lround(p[1] * 255)),
                int(std::lround(p[2] * 255))};
    }
};

class Viewport : public CommandLine {
protected:
    // Runs ovrin360 viewport with args, which must succeed, and reads the picture.
    Picture Draw(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"viewport"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"-o", "view.png"});
        const Outcome o = Run(all);
        EXPECT_EQ(o.exitCode, 0) << errorLine(o);
        Picture picture;
        std::string error;
        EXPECT_TRUE(host::ReadImageFile((dir / "view.png").string(), picture.pixels, error))
            << error;
        return picture;
    }
};

// The preview colour (0.8, 0.7, 0) in 8-bit levels, within a level of rounding.
bool IsPreviewColour(const std::array<int, 3>& c, int slack = 1) {
    return std::abs(c[0] - 204) <= slack && std::abs(c[1] - 178) <= slack + 1 &&
           std::abs(c[2]) <= slack;
}

TEST_F(Viewport, TheDomeWireHasThePreviewColourWhereItShowsAndNoneBehindABoxThatHidesIt) {
    // A 180° dome: a hemisphere of radius 70 toward +z. Seen from 400 units behind the camera
    // through a 36 mm lens on a 201-pixel-wide picture (201 pixels per unit of x/z), the
    // meridian in the camera's y-z plane runs up column 100 (x = 0 lands on the centre of the
    // middle column) from row 100.5 − 201 · 70/400 = 65.3 (the rim) to row 100.5 (the pole).
    // The one below it lies behind a blue board at z = −150 covering y from −90 to 0.
    Write("dome.json", cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME",
                         "OVRINTAG_DOME_FOV": 3.141592653589793)",
                                   R"({"type": "cube", "name": "Board", "position": [0, -45, -150],
                          "parameters": {"PRIM_CUBE_SIZE": [200, 90, 10],
                                         "OBJECT_COLOR": [0.1, 0.2, 0.9]}},)"));
    const Picture p =
        Draw({"dome.json", "--size", "201x201", "--from", "0,0,-400", "--to", "0,0,0"});
    ASSERT_EQ(p.pixels.width, 201);
    ASSERT_EQ(p.pixels.height, 201);
    int wire = 0;
    for (int y = 68; y <= 98; ++y) {
        EXPECT_TRUE(IsPreviewColour(p.At(100, y))) << "row " << y << ": " << p.At(100, y)[0] << ","
                                                   << p.At(100, y)[1] << "," << p.At(100, y)[2];
        ++wire;
    }
    EXPECT_EQ(wire, 31);
    // The board covers rows 100.5 .. 100.5 + 201 · 90/250 and columns 100.5 ± 201 · 100/250;
    // inside it (a few pixels in from its top edge) nothing of the dome shows.
    int hidden = 0;
    for (int y = 106; y <= 165; ++y)
        for (int x = 40; x <= 160; ++x) {
            const std::array<int, 3> c = p.At(x, y);
            EXPECT_GT(c[2], c[0]) << x << "," << y << " is not the board";
            EXPECT_FALSE(IsPreviewColour(c, 30)) << x << "," << y;
            ++hidden;
        }
    EXPECT_EQ(hidden, 60 * 121);
    // Without the board, the lower meridian shows just as the upper one.
    Write("open.json", cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME",
                                      "OVRINTAG_DOME_FOV": 3.141592653589793)"));
    const Picture open =
        Draw({"open.json", "--size", "201x201", "--from", "0,0,-400", "--to", "0,0,0"});
    for (int y = 103; y <= 133; ++y)
        EXPECT_TRUE(IsPreviewColour(open.At(100, y))) << "row " << y;
}

// Centre of the pixels that pass is(colour), and how many there are.
template <typename Is> std::pair<std::array<double, 2>, int> Centroid(const Picture& p, Is is) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < p.pixels.height; ++y)
        for (int x = 0; x < p.pixels.width; ++x)
            if (is(p.At(x, y))) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    return {{n ? sx / n : 0, n ? sy / n : 0}, n};
}

TEST_F(Viewport, StereoEyeMarkersSitOnTheSidesOfTheCameraThePreviewDirectionGives) {
    // A stereo panorama camera with eyes 40 units apart, seen from straight above: the
    // picture's right is +x, its up +z. Looking ahead (+z) the left eye (red) is on the −x
    // side; looking along +x it is on the +z side.
    Write("pano.json", cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_PANORAMA",
                                      "OVRINTAG_STEREO_EYE_SEPARATION": 40,
                                      "OVRINTAG_STEREO_CONVERGENCE_MODE": 0)"));
    const auto red = [](const std::array<int, 3>& c) {
        return c[0] > 150 && c[1] < 40 && c[2] < 40;
    };
    const auto cyan = [](const std::array<int, 3>& c) {
        return c[0] < 40 && c[1] > 150 && c[2] > 150;
    };
    // The direction comes from the XY pad as a user sets it: the panorama pad's middle looks
    // ahead, three quarters across looks along +x, one quarter along −x.
    struct Case {
        const char* pad;
        int axis;    // 0: the eyes lie across the picture, 1: up and down it
        int redSide; // the sign of the red eye's offset from the centre on that axis
    } cases[] = {{"[0.5, 0.5, 0]", 0, -1}, {"[0.75, 0.5, 0]", 1, -1}, {"[0.25, 0.5, 0]", 1, +1}};
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        const Picture p = Draw({"pano.json", "--size", "201x201", "--from", "0,150,0", "--to",
                                "0,0,0", "--set", "render.RENDERDATA_STEREO=true", "--set",
                                std::string("tag.OVRINTAG_STEREO_PREVIEW_PAD=") + c.pad});
        const auto [r, redCount] = Centroid(p, red);
        const auto [k, cyanCount] = Centroid(p, cyan);
        ASSERT_GT(redCount, 20);
        ASSERT_GT(cyanCount, 20);
        // 20 units from the camera at 150 units: 201 · 20/150 = 27 pixels from the centre.
        EXPECT_GT(r[size_t(c.axis)] * c.redSide - 100.5 * c.redSide, 15);
        EXPECT_GT(100.5 * c.redSide - k[size_t(c.axis)] * c.redSide, 15);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(Viewport, FromInsideAPanoramaSphereTheSkinTintsTheWholePicture) {
    // The view stands inside the radius-70 sphere: its quads cross the view's near plane and
    // its sides, and every pixel sees at least one of them.
    Write("pano.json", cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_PANORAMA")"));
    const std::vector<std::string> view = {"pano.json", "--size", "64x48",   "--from",
                                           "5,10,-20",  "--to",   "20,0,100"};
    const Picture tinted = Draw(view);
    std::vector<std::string> off = view;
    off.insert(off.end(), {"--set", "tag.OVRINTAG_ENABLED=false"});
    const Picture plain = Draw(off);
    int checked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Blended toward (0.8, 0.7, 0): the blue of the sky drops.
            EXPECT_LT(tinted.At(x, y)[2], plain.At(x, y)[2]) << x << "," << y;
            ++checked;
        }
    EXPECT_EQ(checked, 64 * 48);
}

// How many pixels show the preview colour.
int PreviewPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.pixels.height; ++y)
        for (int x = 0; x < p.pixels.width; ++x)
            n += IsPreviewColour(p.At(x, y), 3);
    return n;
}

TEST_F(Viewport, WithoutAViewpointItFramesTheSceneAndThroughALinkedCameraItDrawsNoTags) {
    // A ball away from the tagged camera: the framing view shows both, the dome's wire
    // included. A render view linked to a second camera looks through it, and the
    // application draws no tags in such a view.
    const std::string ball = R"({"type": "sphere", "name": "Ball", "position": [400, 0, 300],
                                 "parameters": {"PRIM_SPHERE_RADIUS": 60}},
                                {"type": "camera", "name": "Other", "position": [0, 0, -300]},)";
    Write("framed.json", cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME")", ball));
    std::string linked = cameraScene(R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME")", ball);
    linked.insert(linked.find("\"objects\""), R"("renderCamera": "objects[1]", )");
    Write("linked.json", linked);
    const Picture framed = Draw({"framed.json", "--size", "640x360"});
    EXPECT_GT(PreviewPixels(framed), 20);
    const Picture through = Draw({"linked.json", "--size", "320x180"});
    EXPECT_EQ(PreviewPixels(through), 0);
    // --from and --to take the view off the linked camera: the tags draw again.
    const Picture placed =
        Draw({"linked.json", "--size", "320x180", "--from", "0,200,-300", "--to", "0,0,0"});
    EXPECT_GT(PreviewPixels(placed), 20);
}

TEST_F(Viewport, BadOptionsGiveOneLineAndNoPicture) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"ok.json", "--from", "1,2,3"}, "--from \"1,2,3\" needs --to X,Y,Z as well"},
        {{"ok.json", "--from", "1,2", "--to", "0,0,0"},
         "--from \"1,2\" is not X,Y,Z (three numbers)"},
        {{"ok.json", "--from", "1,2,3", "--to", "1,2,3"},
         "--from \"1,2,3\" and --to \"1,2,3\" are the same point: the view has no direction"},
        {{"ok.json", "--size", "0x10"}, "--size \"0x10\" is not WxH (two positive whole numbers)"},
        {{"ok.json", "--size", "20000x10"},
         "--size \"20000x10\" is too large: at most 16384 pixels a side"},
        {{"nope.json"}, ""}, // the scene reader's own line names the file
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"viewport"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "view.png"});
        const Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 2) << c.args[0];
        const std::string line = errorLine(o);
        if (c.message.empty())
            EXPECT_NE(line.find("nope.json"), std::string::npos) << line;
        else
            EXPECT_EQ(line, "ovrin360: " + c.message);
        EXPECT_FALSE(fs::exists(dir / "view.png"));
    }
}

} // namespace
