// Scene files keep their numbers inside what the host can use: placements, the time range, the
// object hierarchy's depth and the host's own ranged parameters; each refusal names the place and
// the key. Also the inputs every JSON file reader refuses: folders, devices, oversized files.
#include "OvrinTag/ovrin_fixture.h"
#include "json_file.h"
#include "resources.h"
#include "scene/scene_file.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds a scene with a chain of null objects, each the only child of the one above it, levels
// deep. nested(1000) is the deepest chain accepted, and nested(1001) goes one level past the
// limit.
std::string nested(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"type": "null", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

TEST_F(OvrinDocument, SceneNumbersOutsideWhatTheHostUsesAreRefusedByPlaceAndKey) {
    // Placements must stay within ±1e12, rotations within ±1e6 radians and time within ±1e7. Scale
    // is checked by size, not sign: [1, -1e-6, 1] loads while 1e-7 is refused. Host parameters are
    // held to their own ranges, such as a width of 1 to 65536.
    struct Case {
        std::string text;
        std::string error; // empty: loads
    } cases[] = {
        {R"({"objects": [{"type": "null", "position": [1e12, -1e12, 0]}]})", ""},
        {R"({"objects": [{"type": "null", "position": [0, 0, -1.5e12]}]})",
         R"(s.json: objects[0]: "position" must keep each of x, y, z within -1e+12 to 1e+12 )"
         R"((scene units), not [0, 0, -1.5e+12])"},
        {R"({"objects": [{"type": "null", "rotation": [0, 2e6, 0]}]})",
         R"(s.json: objects[0]: "rotation" must keep each of x, y, z within -1e+06 to 1e+06 )"
         R"((radians), not [0, 2e+06, 0])"},
        {R"({"objects": [{"type": "null", "scale": [1, -1e-6, 1]}]})", ""},
        {R"({"objects": [{"type": "null", "children": [{"type": "cube", "scale": [1, 1, 1e-7]}]}]})",
         R"(s.json: objects[0].children[0]: "scale" must keep each of x, y, z within sizes from )"
         R"(1e-06 to 1e+06, not [1, 1, 1e-07])"},
        {R"({"ambient": [0.2, 1e300, 0]})",
         R"(s.json: "ambient" must keep each of x, y, z within -1e+12 to 1e+12, not [0.2, 1e+300, 0])"},
        {R"({"time": {"fps": 25, "current": 1e8}})",
         R"(s.json: time: "current" must lie within -1e+07 to 1e+07, not 1e+08)"},
        {R"({"environment": {"sky": {"grid": 1e300}}})",
         R"(s.json: environment.sky: "grid" must be positive and at most 1e+12)"},
        {R"({"render": [{"parameters": {"RENDERDATA_WIDTH": 0}}]})",
         R"(s.json: render[0]: parameter "RENDERDATA_WIDTH" is 0, outside 1 to 65536)"},
        {R"({"objects": [{"type": "sphere", "parameters": {"PRIM_SPHERE_RADIUS": -1}}]})",
         R"(s.json: objects[0]: parameter "PRIM_SPHERE_RADIUS" is -1, outside 0 to 1e+12)"},
        {R"({"objects": [{"type": "camera", "parameters": {"CAMERA_FOCUS": 0}}]})",
         R"(s.json: objects[0]: parameter "CAMERA_FOCUS" is 0, outside 0.001 to 1e+12)"},
        {nested(1000), ""},
        {nested(1001), "s.json: objects[0]" +
                           [] {
                               // The place for 1001 levels is objects[0] followed by 1000 steps of
                               // .children[0], which names the innermost object, the one that
                               // nests too deep.
                               std::string place;
                               for (int i = 0; i < 1000; ++i)
                                   place += ".children[0]";
                               return place;
                           }() +
                           ": objects nest deeper than 1000 levels"},
    };
    // Counting the cases run lets the final check catch a table that lost cases.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        std::string error;
        // An empty error in the case means the text must load; any other case must give no
        // document and exactly the expected message.
        BaseDocument* loaded = host::ReadScene(c.text, "s.json", "", error);
        if (c.error.empty()) {
            EXPECT_NE(loaded, nullptr) << error;
        } else {
            EXPECT_EQ(loaded, nullptr);
            EXPECT_EQ(error, c.error);
        }
        BaseDocument::Free(loaded);
        ++checked;
    }
    EXPECT_EQ(checked, 13);
}

// Each path must fail the same way through ReadJsonFile and through ReadDescriptionFile, so the
// checks for folders, devices, size and unreadable files hold for both readers.
TEST(JsonFiles, OnlyRegularFilesOfAtMost64MBAreRead) {
    const fs::path dir = fs::path(testing::TempDir()) / "ovrin_json_files";
    fs::remove_all(dir);
    // A folder given a JSON file's name provides the directory case.
    fs::create_directories(dir / "folder.json");
    {
        // The braces close the stream before the reads, so the file's size on disk is final by
        // then.
        std::ofstream big(dir / "big.json", std::ios::binary);
        // Seeking 64 MB into the file means the byte written next makes it one byte longer than
        // the limit, without writing any of the bytes before it.
        big.seekp(std::streamoff(64) << 20);
        big.put(' '); // one byte past 64 MB, the rest a hole
    }
    struct Case {
        std::string path, error;
    } cases[] = {
        {(dir / "folder.json").string(), (dir / "folder.json").string() + ": is a directory"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {(dir / "big.json").string(), (dir / "big.json").string() + ": is larger than 64 MB"},
        {(dir / "none.json").string(), (dir / "none.json").string() + ": cannot read the file"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The callback does nothing, because only the failure and its message matter here.
        EXPECT_FALSE(host::ReadJsonFile(
            c.path, [](const nlohmann::json&) {}, error));
        EXPECT_EQ(error, c.error);
        Description d;
        EXPECT_FALSE(host::ReadDescriptionFile(c.path, d, error));
        EXPECT_EQ(error, c.error);
    }
    fs::remove_all(dir);
}

TEST(JsonFiles, ADescriptionWhoseMinimumLiesAboveItsMaximumIsRefused) {
    const fs::path file = fs::path(testing::TempDir()) / "Bad.json";
    // A minimum of 2 above a maximum of 1 must refuse the whole description, and the error names
    // the entry's place.
    std::ofstream(file) << R"({"entries": [{"id": 1, "type": "float", "min": 2, "max": 1}]})";
    Description d;
    std::string error;
    EXPECT_FALSE(host::ReadDescriptionFile(file.string(), d, error));
    EXPECT_EQ(error, file.string() + R"(: entries[0]: "min" lies above "max")");
    fs::remove(file);
}

} // namespace
