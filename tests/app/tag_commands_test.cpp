// ovrin360 describe and press as a person runs them: the attribute view with the computed
// labels of every preset, the fit button's saved scene, their errors; and the presets' effect
// on a render.
#include "command_line.h"

#include <OpenImageIO/imageio.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using namespace cli_test;
using nlohmann::json;

// Test fixture whose helpers all run against the fixture's test folder: Succeed runs the program
// and expects exit code 0, Entry picks one entry out of a describe --json answer, Saved parses a
// file the program wrote, and RenderSize reads one render parameter from a parsed scene.
class TagCommands : public CommandLine {
protected:
    // A failing run is reported with EXPECT rather than ASSERT, so the Outcome is still returned
    // and the test goes on; the checks made later on its output then fail as well.
    Outcome Succeed(const std::vector<std::string>& args) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 0) << errorLine(o);
        return o;
    }
    // The shown entry of a describe --json answer with that symbol; null when not shown.
    static json Entry(const std::string& describeJson, const std::string& symbol) {
        // json::parse throws on text that is not JSON, and at("entries") throws when the key is
        // absent, so a malformed answer ends the test with an exception rather than a null entry.
        const json view = json::parse(describeJson);
        for (const json& e : view.at("entries"))
            if (e.at("symbol") == symbol)
                return e;
        // A null json makes the callers' is_object check fail; calling at() on it directly, as
        // some tests do, throws instead.
        return nullptr;
    }
    json Saved(const std::string& name) { return json::parse(readFile(dir / name)); }
    static double RenderSize(const json& scene, const char* key) {
        // Only the first render setting's parameters are read, and get<double> lets an integer
        // stored in the file compare equal to a double such as 900.0.
        return scene.at("render")[0].at("parameters").at(key).get<double>();
    }
};

TEST_F(TagCommands, DescribeShowsTheAspectLabelsOfEveryPreset) {
    struct Case {
        const char* preset;
        const char* label;
        const char* line; // in the text form
    } cases[] = {
        {"fulldome", "1:1 ", "\"1:1 \""},
        {"fisheye", "1:1 ", "\"1:1 \""},
        {"little-planet", "1:1 ", "\"1:1 \""},
        {"panorama", "2:1 ", "\"2:1 \""},
        {"cylindrical", " (custom)", "\" (custom)\""},
        {"cubemap", "4:3 (cross horizontal)", "\"4:3 (cross horizontal)\""},
    };
    // Each preset gets its own scene built from ok.json, so the cases do not affect one another.
    for (const Case& c : cases) {
        const std::string scene = std::string(c.preset) + ".json";
        Succeed({"create", c.preset, "ok.json", "-o", scene});
        // The label is a ratio, a space and a mode; either part can be empty, which gives "1:1 "
        // with a trailing space and " (custom)" with a leading one.
        const json text =
            Entry(Succeed({"describe", scene, "tag", "--json"}).out, "OVRINTAG_ASPECT_TEXT");
        ASSERT_TRUE(text.is_object()) << c.preset;
        EXPECT_EQ(text.at("label"), c.label) << c.preset;
        // The text form prints the same label in double quotes, so the search looks for the quoted
        // string.
        EXPECT_NE(Succeed({"describe", scene, "tag"}).out.find(c.line), std::string::npos)
            << c.preset;
    }
}

TEST_F(TagCommands, DescribeShowsGroupsValuesGreyedAndHiddenEntries) {
    // --set changes the scene only for this describe; pi radians is expected to show as 180°
    // followed by the value rounded to 3.14159 rad.
    const std::string out =
        Succeed({"describe", "ok.json", "tag", "--set", "tag.OVRINTAG_DOME_FOV=3.14159265358979"})
            .out;
    // rfind with a start position of 0 matches only at the beginning, so this checks that the
    // output starts with the header line.
    EXPECT_EQ(out.rfind("Ovrin tag of the camera \"Cam\"\n", 0), 0u) << out;
    EXPECT_NE(out.find("[-] Dome\n"), std::string::npos);
    EXPECT_NE(out.find("[+] Syphon (folded)\n"), std::string::npos);
    EXPECT_NE(out.find("OVRINTAG_DOME_FOV                    180° (3.14159 rad)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("OVRINTAG_PROJECTION                  Dome (OVRINTAG_PROJECTION_DOME)\n"),
              std::string::npos);
    // The eye separation is greyed here because stereo is off; the stereo run below expects greyed
    // to be false.
    EXPECT_NE(out.find("OVRINTAG_STEREO_EYE_SEPARATION       6.5  (greyed)\n"), std::string::npos);
    EXPECT_EQ(out.find("OVRINTAG_PANORAMA_PARTIAL"), std::string::npos); // hidden for a dome
    EXPECT_EQ(out.find("OVRINTAG_ASPECT_LABEL"), std::string::npos);     // never shown

    // Stereo side by side on top: the stereo label, and the render effect's computed version.
    const std::string stereo =
        Succeed({"describe", "ok.json", "tag", "--json", "--set", "render.RENDERDATA_STEREO=true",
                 "--set", "vp.OVRINVP_STEREO_OUTPUT=OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE", "--set",
                 "vp.OVRINVP_STEREO_ARRANGEMENT=OVRINVP_STEREO_ARRANGEMENT_HEIGHT"})
            .out;
    // Side by side stacked by height puts one eye above the other, giving 1:2, and the computed
    // aspect in the next check is 1 / 2 = 0.5.
    EXPECT_EQ(Entry(stereo, "OVRINTAG_STEREO_ASPECT_TEXT").at("label"), "1:2 (vertical)");
    EXPECT_EQ(Entry(stereo, "OVRINTAG_STEREO_ASPECT").at("value"), 0.5);
    EXPECT_EQ(Entry(stereo, "OVRINTAG_STEREO_EYE_SEPARATION").at("greyed"), false);
    EXPECT_EQ(
        Entry(Succeed({"describe", "ok.json", "vp", "--json"}).out, "OVRINVP_VERSION").at("value"),
        "Version 2.1 build 003");
}

TEST_F(TagCommands, DescribeShowsALongTextWhole) {
    // A 3000-character value with an END marker shows that describe prints long strings without
    // cutting them.
    const std::string text = std::string(3000, 'a') + "END";
    const std::string out =
        Succeed({"describe", "ok.json", "vp", "--set", "vp.OVRINVP_TEXT=" + text}).out;
    EXPECT_NE(out.find("OVRINVP_TEXT                         \"" + text + "\""), std::string::npos);
}

TEST_F(TagCommands, TheR20EditionMakesEveryProjectionButThePanoramaSquare) {
    const std::vector<std::string> cubemap = {
        "describe", "ok.json", "tag",
        "--json",   "--set",   "tag.OVRINTAG_PROJECTION=OVRINTAG_PROJECTION_CUBEMAP"};
    // The r20 run uses exactly the cubemap arguments with the edition appended, so the edition is
    // the only difference between the two labels.
    std::vector<std::string> r20 = cubemap;
    r20.insert(r20.end(), {"--edition", "r20"});
    EXPECT_EQ(Entry(Succeed(cubemap).out, "OVRINTAG_ASPECT_TEXT").at("label"),
              "4:3 (cross horizontal)");
    EXPECT_EQ(Entry(Succeed(r20).out, "OVRINTAG_ASPECT_TEXT").at("label"), "1:1 ");
}

TEST_F(TagCommands, FitButtonSavesASceneWhoseRenderSizeHasTheLensAspect) {
    Succeed({"create", "cubemap", "ok.json", "-o", "cube.json"});
    // Cubemap has a 4:3 aspect, so fitting the height of a 1200-wide render gives 1200 · 3 / 4 =
    // 900.
    const Outcome yes = Succeed({"press", "cube.json", "tag.OVRINTAG_FIT_HEIGHT", "--yes", "-o",
                                 "fitted.json", "--set", "render.RENDERDATA_WIDTH=1200"});
    // The accepted answer is echoed on stderr, which is checked line by line.
    EXPECT_NE(std::find(yes.errLines.begin(), yes.errLines.end(), "(answered yes by --yes)"),
              yes.errLines.end());
    const json fitted = Saved("fitted.json");
    EXPECT_EQ(RenderSize(fitted, "RENDERDATA_WIDTH"), 1200.0);
    EXPECT_EQ(RenderSize(fitted, "RENDERDATA_HEIGHT"), 900.0);

    // Fit the width of a 1920 × 1080 dome: 1080 × 1080.
    Succeed({"press", "ok.json", "tag.OVRINTAG_FIT_WIDTH", "--yes", "-o", "dome.json", "--set",
             "render.5008=1920", "--set", "render.5009=1080"});
    EXPECT_EQ(RenderSize(Saved("dome.json"), "RENDERDATA_WIDTH"), 1080.0);
    EXPECT_EQ(RenderSize(Saved("dome.json"), "RENDERDATA_HEIGHT"), 1080.0);
}

TEST_F(TagCommands, PressWritesNothingWhenNothingChanged) {
    // The folder listing taken before the loop is compared after every case, so no case may create
    // or change a file, out.json included.
    const auto before = listing(dir);
    struct Case {
        std::vector<std::string> args;
        const char* says;
        int exitCode;
    } cases[] = {
        // No answer given and no terminal: the question is answered No.
        {{"press", "ok.json", "tag.OVRINTAG_FIT_HEIGHT", "-o", "out.json", "--set",
          "render.5008=32"},
         "(answered no: give --yes to accept)",
         0},
        {{"press", "ok.json", "tag.OVRINTAG_FIT_HEIGHT", "--no", "-o", "out.json", "--set",
          "render.5008=32"},
         "(answered no by --no)",
         0},
        // 16 × 16 dome: it fits already.
        {{"press", "ok.json", "tag.OVRINTAG_FIT_HEIGHT", "--yes", "-o", "out.json"},
         "The render resolution already has the lens's aspect.",
         0},
        // A zero cylinder height has no aspect: the button is greyed, so the press is refused.
        {{"press", "ok.json", "tag.OVRINTAG_FIT_HEIGHT", "--yes", "-o", "out.json", "--set",
          "tag.OVRINTAG_PROJECTION=OVRINTAG_PROJECTION_CYLINDRICAL", "--set",
          "tag.OVRINTAG_CYLINDER_HEIGHT=0"},
         "the button is greyed out",
         2},
        {{"press", "ok.json", "tag.OVRINTAG_DOME_RENDER_SETTINGS", "-o", "out.json"},
         "render settings \"R\": 16 x 16, stereoscopic off",
         0},
        {{"press", "ok.json", "vp.OVRINVP_WEBSITE", "-o", "out.json"},
         "open https://ovrin360cam.example/",
         0},
    };
    for (const Case& c : cases) {
        // Some cases are expected to fail with exit code 2, so Run is used here rather than
        // Succeed.
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args[2] << " " << c.says;
        bool said = false;
        // The expected message may appear anywhere inside any stderr line, so each line is
        // searched for it as a substring.
        for (const std::string& line : o.errLines)
            said = said || line.find(c.says) != std::string::npos;
        EXPECT_TRUE(said) << c.args[2] << " " << c.says;
        EXPECT_EQ(listing(dir), before) << c.args[2];
    }
}

TEST_F(TagCommands, BadKeysAreRefusedWithExitCode2AndNothingWritten) {
    // As in the press cases, every refused command must leave the folder exactly as it was.
    const auto before = listing(dir);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"press", "ok.json", "tag.NO_SUCH_KEY", "-o", "out.json"},
         "ovrin360: press \"tag.NO_SUCH_KEY\": unknown parameter \"NO_SUCH_KEY\""},
        {{"press", "ok.json", "tag.OVRINTAG_DOME_FOV", "-o", "out.json"},
         "ovrin360: press \"tag.OVRINTAG_DOME_FOV\": not a button (a float parameter)"},
        {{"press", "ok.json", "tag.1022", "-o", "out.json"},
         "ovrin360: press \"tag.1022\": the button is not shown in these settings"},
        {{"press", "ok.json", "render.5008", "-o", "out.json"},
         "ovrin360: press: \"render.5008\" is not tag.KEY or vp.KEY"},
        {{"press", "missing.json", "tag.OVRINTAG_FIT_HEIGHT", "-o", "out.json"}, ""},
        {{"press", "ok.json", "tag.OVRINTAG_FIT_HEIGHT", "-o", "nofolder/out.json"},
         "ovrin360: cannot write \"nofolder/out.json\": the folder \"nofolder\" does not exist"},
        {{"describe", "ok.json", "render"},
         "ovrin360: describe: unknown view \"render\" (tag or vp)"},
        {{"describe", "bad.json", "tag"}, ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args[1] << " " << c.args[2];
        const std::string line = errorLine(o);
        // An empty expected message marks the cases where the scene file is missing or bad; for
        // those, only the presence of some error line is checked.
        if (c.error.empty())
            EXPECT_FALSE(line.empty()) << c.args[1]; // the scene reader's own line
        else
            EXPECT_EQ(line, c.error);
        // A refused command prints nothing on stdout.
        EXPECT_TRUE(o.out.empty());
        EXPECT_EQ(listing(dir), before) << c.args[2];
    }
}

// The little planet's preset switches the dome mask off: its corners show the scene.
TEST_F(TagCommands, LittlePlanetRendersWithoutBlackCorners) {
    // The render below uses the scene created from the little-planet preset, at a 24 × 24 size set
    // through --set.
    Succeed({"create", "little-planet", "ok.json", "-o", "planet.json"});
    Succeed({"render", "planet.json", "-o", "planet.exr", "--set", "render.5008=24", "--set",
             "render.5009=24"});
    auto in = OIIO::ImageInput::open((dir / "planet.exr").string());
    ASSERT_TRUE(in);
    const int w = in->spec().width, h = in->spec().height;
    // The buffer is sized from the file's own channel count, so no fixed channel count is assumed,
    // unlike ReadRgba in the overlay test.
    std::vector<float> px(size_t(w * h * in->spec().nchannels));
    ASSERT_TRUE(in->read_image(0, 0, 0, in->spec().nchannels, OIIO::TypeDesc::FLOAT, px.data()));
    // Only the four corner pixels are sampled, since a dome mask would blank exactly these.
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        const float* p = &px[size_t((y * w + x) * in->spec().nchannels)];
        // A sum of red, green and blue above 0.05 means the corner shows the scene rather than
        // black.
        EXPECT_GT(p[0] + p[1] + p[2], 0.05f) << x << "," << y;
    }
}

} // namespace
