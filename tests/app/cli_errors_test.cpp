// The built ovrin360 program's answer to bad input: one error line that names the file or key,
// exit code 2, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const program = OVRIN360_BINARY;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errLines;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Everything in dir, recursively, by relative path.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// A small dome scene: 16 × 16, the render effect, one tagged camera; extra goes in at the top
// level.
std::string sceneJson(const std::string& extra = "") {
    return R"({"format": "ovrin360-scene", "version": 1, )" + extra +
           R"("render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 16},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [{"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
    "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]}]}
)";
}

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("ovrin360_cli_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(fs::create_directories(dir));
        Write("ok.json", sceneJson());
        // The object list breaks off after a trailing comma on line 2.
        Write("bad.json",
              "{\"format\": \"ovrin360-scene\",\n \"objects\": [ {\"type\": \"camera\", "
              "}\n");
        Write("garbage.png", "this is not an image\n");
        Write("missing-env.json", sceneJson(R"("environment": {"image": "nope.exr"}, )"));
        Write("garbage-env.json", sceneJson(R"("environment": {"image": "garbage.png"}, )"));
        fs::create_directory(dir / "isdir.png");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Runs ovrin360 in the test's folder with args (no single quotes in them).
    Outcome Run(const std::vector<std::string>& args) {
        std::string command = "cd '" + dir.string() + "' && '" + program + "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        command += " > '" + (dir.parent_path() / (dir.filename().string() + ".out")).string() +
                   "' 2> '" + (dir.parent_path() / (dir.filename().string() + ".err")).string() +
                   "'";
        const int status = std::system(command.c_str());
        Outcome o;
        if (WIFEXITED(status))
            o.exitCode = WEXITSTATUS(status);
        const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
        const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
        o.out = readFile(out);
        o.errLines = splitLines(readFile(err));
        fs::remove(out);
        fs::remove(err);
        return o;
    }

    fs::path dir;
};

// The one line of the command's own (the plug-in's console lines, "--- Ovrin360Cam: ...", may
// stand beside it); empty when there is not exactly one.
std::string errorLine(const Outcome& o) {
    std::string found;
    int count = 0;
    for (const std::string& line : o.errLines) {
        if (line.rfind("--- Ovrin360Cam: ", 0) == 0)
            continue;
        found = line;
        ++count;
    }
    return count == 1 ? found : std::string();
}

TEST_F(CommandLine, AGoodSceneRendersSoTheCasesBelowFailOnlyForTheirOneFault) {
    const Outcome o = Run({"render", "ok.json", "-o", "out.png"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(errorLine(o), "wrote out.png");
    EXPECT_TRUE(fs::is_regular_file(dir / "out.png"));
}

TEST_F(CommandLine, BadInputGivesOneLineNamingItExitCodeTwoAndNoFile) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;
        // Only the start of the line is ours; the reason after it is a library's wording (the
        // JSON parser's, the image reader's or the system's).
        bool prefixOnly;
    } cases[] = {
        {"missing scene file",
         {"render", "missing.json", "-o", "out.png"},
         "ovrin360: missing.json: cannot read the file",
         false},
        {"malformed JSON",
         {"render", "bad.json", "-o", "out.png"},
         "ovrin360: bad.json: line 2, column 34: ",
         true},
        {"unknown tag key",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_NOPE=1"},
         "ovrin360: --set \"tag.OVRINTAG_NOPE=1\": unknown parameter \"OVRINTAG_NOPE\"",
         false},
        {"unknown render effect key",
         {"render", "ok.json", "-o", "out.png", "--set", "vp.OVRINVP_DOME_MASKS=0"},
         "ovrin360: --set \"vp.OVRINVP_DOME_MASKS=0\": unknown parameter \"OVRINVP_DOME_MASKS\"",
         false},
        {"unknown render settings key",
         {"render", "ok.json", "-o", "out.png", "--set", "render.RENDERDATA_WIDE=3"},
         "ovrin360: --set \"render.RENDERDATA_WIDE=3\": unknown parameter \"RENDERDATA_WIDE\"",
         false},
        {"unknown place of a key",
         {"render", "ok.json", "-o", "out.png", "--set", "camera.CAMERA_FOCUS=3"},
         "ovrin360: --set \"camera.CAMERA_FOCUS=3\": unknown place \"camera\" (tag, vp or render)",
         false},
        {"scene's environment image missing",
         {"render", "missing-env.json", "-o", "out.png"},
         "ovrin360: cannot read image \"nope.exr\": ",
         true},
        {"scene's environment image not an image",
         {"render", "garbage-env.json", "-o", "out.png"},
         "ovrin360: cannot read image \"garbage.png\": ",
         true},
        {"reprojected image missing",
         {"reproject", "missing.png", "--preset", "fulldome", "--size", "16x16", "-o", "out.png"},
         "ovrin360: cannot read image \"missing.png\": no such file",
         false},
        {"reprojected image not an image",
         {"reproject", "garbage.png", "--preset", "fulldome", "--size", "16x16", "-o", "out.png"},
         "ovrin360: cannot read image \"garbage.png\": ",
         true},
        {"output folder missing",
         {"render", "ok.json", "-o", "nofolder/out.png"},
         "ovrin360: cannot write \"nofolder/out.png\": the folder \"nofolder\" does not exist",
         false},
        {"output name taken by a folder",
         {"render", "ok.json", "-o", "isdir.png"},
         "ovrin360: cannot write image \"isdir.png\": ",
         true},
        {"output of an unknown type",
         {"render", "ok.json", "-o", "out.xyz"},
         "ovrin360: cannot write image \"out.xyz\": unknown file type \".xyz\" (use .exr, .png, "
         ".tif or .jpg)",
         false},
        {"output folder not writable",
         {"render", "ok.json", "-o", "/proc/out.png"},
         "ovrin360: cannot write image \"/proc/out.png\": ",
         true},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = listing(dir);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, "");
        const std::string line = errorLine(o);
        if (c.prefixOnly) {
            EXPECT_EQ(line.substr(0, c.line.size()), c.line) << line;
            EXPECT_GT(line.size(), c.line.size()) << "the reason is missing";
        } else {
            EXPECT_EQ(line, c.line);
        }
        EXPECT_EQ(listing(dir), before); // no image, no temporary left behind
        EXPECT_FALSE(fs::exists("/proc/out.png"));
        ++checked;
    }
    EXPECT_EQ(checked, 14);
}

} // namespace
