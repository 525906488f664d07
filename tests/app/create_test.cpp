// ovrin360 create and plugins as a person runs them: the plug-in's own creation commands on the
// demo scene or a scene file, checked through the saved scene, its rays and its render.
#include "command_line.h"
#include "support/test_image.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using namespace cli_test;
using nlohmann::json;

// Parses the whole file as JSON; json::parse throws on malformed text, so a broken saved scene
// fails the test that reads it instead of yielding an empty value.
json readJson(const fs::path& path) {
    return json::parse(readFile(path));
}

// Pairs a preset's command-line name with the id the created tag is expected to carry in
// OVRINTAG_PRESET.
struct Preset {
    const char* name;
    int id;
};
// The order matters: fulldome must stay first, because the first test treats the entry whose id
// equals presets[0].id as the one that also gets the protection tag and the protect flag.
const Preset presets[] = {
    {"fulldome", 1036701}, {"fisheye", 1035136},     {"little-planet", 1036687},
    {"panorama", 1035137}, {"cylindrical", 1036297}, {"cubemap", 1036110},
};

// Adds a helper that asks the rays command for the ray through one pixel and returns only its
// direction.
class Create : public CommandLine {
protected:
    // The world direction of the ray through pixel (x, y) of scene's render.
    json Ray(const std::string& scene, const std::string& pixel) {
        // Run starts in the test's own folder, so scene is a file name relative to it, and pixel
        // is passed as written, e.g. "15.5,15.5".
        const Outcome o = Run({"rays", scene, "--pixel", pixel});
        EXPECT_EQ(o.exitCode, 0) << errorLine(o);
        const std::vector<std::string> lines = splitLines(o.out);
        // Anything other than exactly one output line gives a null json, which the callers'
        // is_array assertion rejects instead of indexing into a missing ray.
        return lines.size() == 1 ? json::parse(lines[0])["direction"] : json();
    }
};

// Each preset is created on the demo scene (no scene file is named) at 32 × 32 and then rendered;
// the checks combine the saved tags, the ray through the centre and which of the four corners come
// out black.
TEST_F(Create, EachPresetSetsUpTheDemoScenesSelectedCameraAndRendersThroughItsLens) {
    constexpr int size = 32;
    int checked = 0;
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        const std::string scene = std::string(p.name) + ".json";
        const std::string image = std::string(p.name) + ".png";
        // The two --set options shrink the render to size × size, which keeps each render quick
        // and makes pixel position 15.5,15.5 the exact centre.
        Outcome o = Run({"create", p.name, "-o", scene, "--set",
                         "render.RENDERDATA_WIDTH=" + std::to_string(size), "--set",
                         "render.RENDERDATA_HEIGHT=" + std::to_string(size)});
        ASSERT_EQ(o.exitCode, 0) << errorLine(o);
        // On success the only line of the command's own on standard error is the "wrote"
        // confirmation naming the saved file.
        EXPECT_EQ(errorLine(o), "wrote " + scene);

        // The demo selects its plain "Preset Camera", which now carries the command's tag (and
        // for the fulldome, the Protection tag its switch stands for); the demo's own tagged
        // camera keeps its one tag, and no camera was added.
        const json saved = readJson(dir / scene);
        // The active key names the object the command chose as its camera, here the demo's first
        // object.
        EXPECT_EQ(saved["active"], "objects[0]");
        const json& objects = saved["objects"];
        EXPECT_EQ(objects[0]["name"], "Preset Camera");
        // Only the fulldome preset gets a second tag and the protect flag; value(..., false) lets
        // a missing OVRINTAG_PROTECT_CAMERA count as false for the other five presets.
        const bool fulldome = p.id == presets[0].id;
        ASSERT_EQ(objects[0]["tags"].size(), fulldome ? 2u : 1u);
        EXPECT_EQ(objects[0]["tags"][0]["type"], "OvrinTag");
        EXPECT_EQ(objects[0]["tags"][0]["parameters"]["OVRINTAG_PRESET"], p.id);
        EXPECT_EQ(objects[0]["tags"][0]["parameters"].value("OVRINTAG_PROTECT_CAMERA", false),
                  fulldome);
        if (fulldome) {
            EXPECT_EQ(objects[0]["tags"][1]["type"], "protection");
        }
        // The demo's second object keeps exactly one tag, so the command neither retagged it nor
        // added a camera before it.
        EXPECT_EQ(objects[1]["name"], "Camera");
        EXPECT_EQ(objects[1]["tags"].size(), 1u);

        o = Run({"render", scene, "-o", image});
        ASSERT_EQ(o.exitCode, 0) << errorLine(o);
        int w = 0, h = 0;
        std::vector<float> rgba;
        ASSERT_TRUE(testing_support::ReadRgbaImage((dir / image).string(), w, h, rgba));
        ASSERT_EQ(w, size);
        ASSERT_EQ(h, size);
        // Blanked pixels (outside a dome's circle) are black.
        const auto black = [&](int x, int y) {
            // Pixels are stored row by row with four floats each, so pixel (x, y) starts at float
            // (y × w + x) × 4; e.g. (31, 1) of 32 wide starts at 252. Alpha is not compared.
            const float* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            return px[0] == 0.0f && px[1] == 0.0f && px[2] == 0.0f;
        };
        int blackCorners = 0;
        for (int corner = 0; corner < 4; ++corner)
            blackCorners += black(corner % 2 ? w - 1 : 0, corner / 2 ? h - 1 : 0);

        const std::string name = p.name;
        if (name == "fulldome" || name == "fisheye" || name == "little-planet") {
            // The ray through the image centre (pixel position 15.5, 15.5 of 32).
            const json centre = Ray(scene, "15.5,15.5");
            ASSERT_TRUE(centre.is_array());
            // Index 1 of the direction is read as the up component, index 2 as the forward one.
            const double up = centre[1].get<double>();
            if (name == "fulldome") {
                EXPECT_NEAR(up, 1.0, 1e-12) << centre; // the dome's zenith at the centre
                EXPECT_EQ(blackCorners, 4);
            } else if (name == "fisheye") {
                EXPECT_NEAR(up, 0.0, 1e-12) << centre; // the horizon through the centre
                EXPECT_NEAR(centre[2].get<double>(), 1.0, 1e-12) << centre;
                EXPECT_EQ(blackCorners, 4);
            } else {
                EXPECT_NEAR(up, -1.0, 1e-12) << centre; // down onto the little planet
                EXPECT_EQ(blackCorners, 0);             // the whole square filled
            }
            // w / 2 is 16, the pixel just right of and below the centre, which must carry colour
            // for all three lens presets.
            EXPECT_FALSE(black(w / 2, h / 2));
        } else if (name == "cubemap") {
            EXPECT_FALSE(black(w / 2, h / 2)); // the cross's corners stay empty
        } else {
            // Panorama and cylindrical fill the whole frame, so none of their corners may be
            // black.
            EXPECT_EQ(blackCorners, 0);
        }
        ++checked;
    }
    // Confirms the loop reached its end once for each of the six presets rather than stopping
    // early.
    EXPECT_EQ(checked, 6);
}

TEST_F(Create, SelectOrTheScenesActiveKeyChoosesTheCamera) {
    // The demo's tagged camera: it carries two tags afterwards, the new one first.
    Outcome o = Run({"create", "cubemap", "-o", "tagged.json", "--select", "objects[1]"});
    // Selecting objects[1] tags the demo's already tagged camera instead of the plain one, and the
    // active key follows the selection.
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    json saved = readJson(dir / "tagged.json");
    EXPECT_EQ(saved["active"], "objects[1]");
    ASSERT_EQ(saved["objects"][1]["tags"].size(), 2u);
    EXPECT_EQ(saved["objects"][1]["tags"][0]["parameters"]["OVRINTAG_PROJECTION"],
              "OVRINTAG_PROJECTION_CUBEMAP");
    // The chosen camera's own CAMERA_FOCUS is expected at 18 after the cubemap preset is applied.
    EXPECT_EQ(saved["objects"][1]["parameters"]["CAMERA_FOCUS"], 18.0);

    // A light selected: a new camera becomes the first object.
    o = Run({"create", "panorama", "-o", "light.json", "--select", "objects[2]"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    saved = readJson(dir / "light.json");
    // A light cannot take the tag, so a new camera is inserted at index 0 and every demo object
    // moves up by one: the Preset Camera to 1, the light from 2 to 3.
    EXPECT_EQ(saved["objects"][0]["type"], "camera");
    EXPECT_EQ(saved["objects"][0]["tags"].size(), 1u);
    EXPECT_EQ(saved["objects"][1]["name"], "Preset Camera");
    EXPECT_EQ(saved["objects"][3]["type"], "light");

    // A scene file's own selection; without one, a new first camera.
    Write("active.json", sceneJson(R"("active": "objects[0]", )"));
    // active.json's active key names its one camera, which gets the new tag beside its own, so the
    // object count stays 1.
    o = Run({"create", "fisheye", "active.json", "-o", "out.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    saved = readJson(dir / "out.json");
    ASSERT_EQ(saved["objects"].size(), 1u);
    EXPECT_EQ(saved["objects"][0]["tags"].size(), 2u);
    // ok.json has no active key, so a new camera is put in front and the saved scene holds 2
    // objects.
    o = Run({"create", "fisheye", "ok.json", "-o", "out.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    EXPECT_EQ(readJson(dir / "out.json")["objects"].size(), 2u);
}

TEST_F(Create, APlaceWithNoObjectIsOneErrorAndNothingIsWritten) {
    // The scene holds one object, so objects[4] is out of range when read from the file's own
    // active key.
    Write("bad-active.json", sceneJson(R"("active": "objects[4]", )"));
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"create", "fulldome", "-o", "out.json", "--select", "objects[99]"},
         "ovrin360: --select \"objects[99]\": the scene has no object there (places look like "
         "objects[0] or objects[1].children[0])"},
        {{"create", "fulldome", "-o", "out.json", "--select", "render[0]"},
         "ovrin360: --select \"render[0]\": the scene has no object there (places look like "
         "objects[0] or objects[1].children[0])"},
        {{"create", "fulldome", "bad-active.json", "-o", "out.json"},
         "ovrin360: bad-active.json: \"active\" names \"objects[4]\", which is no object"},
        {{"create", "dome", "-o", "out.json"},
         "ovrin360: unknown preset \"dome\" (fulldome, fisheye, little-planet, panorama, "
         "cylindrical, cubemap)"},
    };
    // errorLine lets the plug-in's console lines stand beside the one error line here, unlike
    // ExpectEachFails with alone set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(errorLine(o), c.line);
        EXPECT_FALSE(fs::exists(dir / "out.json"));
    }
}

TEST_F(Create, PluginsListsEveryRegisteredObjectOfEitherEdition) {
    const char* const rows[] = {
        "1033675  video post  Ovrin360Cam                       -",
        "1036701  command     Ovrin Fulldome Camera             ovrintag_fish.tif",
        "1035136  command     Ovrin Fisheye Camera              ovrintag_fish.tif",
        "1035137  command     Ovrin Panorama Camera             ovrintag_pano.tif",
        "1036297  command     Ovrin Cylindrical Camera          ovrintag_cylindrical.tif",
        "1036110  command     Ovrin Cubemap Camera              ovrintag_skybox.tif",
        "1036687  command     Ovrin Little Planet Camera        ovrintag_fish.tif",
        "1035138  tag         Ovrin Tag                         ovrintag.tif",
        "1036905  custom gui  XY Pad                            -",
        "1041519  command     Ovrin360Cam Manual                help.tif",
        "1041520  command     Ovrin360Cam Examples              c4dapp.tif",
    };
    // Both editions must list the same rows in the same order; only the module named in the header
    // line differs.
    for (const char* edition : {"r18", "r20"}) {
        SCOPED_TRACE(edition);
        const Outcome o = Run({"plugins", "--edition", edition});
        ASSERT_EQ(o.exitCode, 0) << errorLine(o);
        const std::vector<std::string> lines = splitLines(o.out);
        // One header line naming the module, then one line for each row.
        ASSERT_EQ(lines.size(), std::size(rows) + 1);
        const std::string module = std::string(edition) == "r18"
                                       ? "/Ovrin360Cam.so (edition r18)"
                                       : "/ovrin360camr20.so (edition r20)";
        // The module is matched by its suffix only, since the folder before it depends on where
        // the build put it.
        EXPECT_EQ(lines[0].rfind("module ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(module), std::string::npos) << lines[0];
        // Each row is printed indented by one space.
        for (size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(lines[i + 1], std::string(" ") + rows[i]);
    }
}

} // namespace
