// --set as the built ovrin360 program applies it: which camera's tag it edits, links and file
// names given on the command line, checked through the rays and the saved scenes that come out.
#include "command_line.h"

#include <nlohmann/json.hpp>

namespace {

using namespace cli_test;
using nlohmann::json;

// Two tagged cameras: "Off" first, its tag switched off, and "On" at (0, 0, 100). The lens and
// every --set tag. must take "On". onProjection is On's projection; extra goes into On's tag.
std::string twoCameras(const std::string& onProjection, const std::string& extra = "") {
    return R"({"format": "ovrin360-scene", "version": 1, "name": "two",
  "shaders": [{"type": "gradient"}],
  "render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 8},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [
    {"type": "camera", "name": "Off", "tags": [{"type": "OvrinTag", "parameters":
      {"OVRINTAG_ENABLED": false, "OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]},
    {"type": "camera", "name": "On", "position": [0, 0, 100], "tags": [{"type": "OvrinTag",
      "parameters": {)" +
           extra + R"("OVRINTAG_PROJECTION": ")" + onProjection + R"("}}]}]}
)";
}

json readJson(const fs::path& path) {
    return json::parse(readFile(path));
}

class Overrides : public CommandLine {
protected:
    // ovrin360 with args, which must succeed; its standard output.
    std::string Succeed(const std::vector<std::string>& args) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 0) << errorLine(o);
        return o.out;
    }
};

TEST_F(Overrides, SetTagEditsTheFirstCameraWhoseTagIsOnAndRaysComeFromIt) {
    Write("two.json", twoCameras("OVRINTAG_PROJECTION_DOME"));
    Write("on-panorama.json", twoCameras("OVRINTAG_PROJECTION_PANORAMA"));
    // The left edge looks straight back in a panorama and lies outside the dome's circle.
    const std::vector<std::string> rays = {"rays", "--pixel", "0,3.5", "--pixel", "7.5,0.5"};
    const auto with = [&](const std::string& scene, std::vector<std::string> more = {}) {
        std::vector<std::string> args = rays;
        args.insert(args.begin() + 1, scene);
        args.insert(args.end(), more.begin(), more.end());
        return Succeed(args);
    };
    const std::string edited =
        with("two.json", {"--set", "tag.OVRINTAG_PROJECTION=OVRINTAG_PROJECTION_PANORAMA"});
    EXPECT_EQ(edited, with("on-panorama.json"));
    EXPECT_NE(edited, with("two.json")); // the edit shows in the rays
    const std::vector<std::string> lines = splitLines(edited);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(json::parse(line)["origin"], json::array({0.0, 0.0, 100.0})) << line;
}

TEST_F(Overrides, SetReachesAnyNodeByItsPlaceInTheScene) {
    // Switching "Off"'s tag on and "On"'s off moves the render to "Off", at the origin.
    Write("two.json", twoCameras("OVRINTAG_PROJECTION_DOME"));
    const std::string out = Succeed({"rays", "two.json", "--pixel", "7.5,3.5", "--set",
                                     "objects[0].tags[0].OVRINTAG_ENABLED=true", "--set",
                                     "objects[1].tags[0].OVRINTAG_ENABLED=false"});
    const std::vector<std::string> lines = splitLines(out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["origin"], json::array({0.0, 0.0, 0.0})) << lines[0];
    // A camera's own parameter, saved with the scene.
    Succeed({"create", "fulldome", "two.json", "-o", "saved.json", "--set",
             "objects[1].CAMERA_FOCUS=85"});
    EXPECT_EQ(readJson(dir / "saved.json")["objects"][1]["parameters"]["CAMERA_FOCUS"], 85.0);
    const Outcome missing = Run(
        {"rays", "two.json", "--pixel", "1,1", "--set", "objects[7].tags[0].OVRINTAG_ENABLED=1"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(errorLine(missing),
              "ovrin360: --set \"objects[7].tags[0].OVRINTAG_ENABLED=1\": unknown place "
              "\"objects[7].tags[0]\" (tag, vp, render or a place in the scene such as "
              "objects[1].tags[0])");
}

TEST_F(Overrides, ALinkGivenWithSetReachesTheSavedSceneLikeALinkInTheFile) {
    Write("two.json", twoCameras("OVRINTAG_PROJECTION_DOME"));
    const std::string link = R"(tag.OVRINTAG_SEPARATION_MAP_SHADER={"link": "shaders[0]"})";
    struct Case {
        const char* name;
        std::vector<std::string> sets;
        json saved; // On's link as the saved scene holds it
    } cases[] = {
        {"a link", {link}, {{"link", "shaders[0]"}}},
        {"a link, then null", {link, "tag.OVRINTAG_SEPARATION_MAP_SHADER=null"}, nullptr},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command sets up "On", whose new tag comes first.
        std::vector<std::string> args = {"create",   "fulldome", "two.json",  "-o",
                                         "out.json", "--select", "objects[1]"};
        for (const std::string& set : c.sets)
            args.insert(args.end(), {"--set", set});
        Succeed(args);
        const json saved = readJson(dir / "out.json");
        const json& objects = saved["objects"];
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[1]["name"], "On");
        EXPECT_EQ(objects[1]["tags"][0]["parameters"]["OVRINTAG_SEPARATION_MAP_SHADER"], c.saved);
        EXPECT_EQ(objects[0]["tags"][0]["parameters"]["OVRINTAG_SEPARATION_MAP_SHADER"], nullptr);
        // The saved scene reads back: its link resolves as a file's own.
        Succeed({"rays", "out.json", "--pixel", "1,1"});
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(Overrides, RelativeFileNamesComeFromTheCurrentFolderWithSetAndTheScenesFolderInAFile) {
    fs::create_directory(dir / "scenes");
    std::string scene = sceneJson();
    const std::string effect = R"("type": "Ovrin360Cam", "parameters": {})";
    scene.replace(scene.find(effect), effect.size(),
                  R"("type": "Ovrin360Cam", "parameters": {"OVRINVP_LOGO_FILE": "logo.png"})");
    Write("scenes/logo.json", scene);
    const auto savedLogo = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"create", "fulldome", "scenes/logo.json", "-o",
                                         "out.json"};
        args.insert(args.end(), more.begin(), more.end());
        Succeed(args);
        return readJson(
            dir / "out.json")["render"][0]["videoPosts"][0]["parameters"]["OVRINVP_LOGO_FILE"];
    };
    EXPECT_EQ(savedLogo({}), "scenes/logo.png");
    EXPECT_EQ(savedLogo({"--set", "vp.OVRINVP_LOGO_FILE=logo.png"}),
              (fs::canonical(dir) / "logo.png").string());
}

} // namespace
