// Runs the built ovrin360 program in a fresh folder per test and collects what it answers: the
// exit code, standard output and the lines of standard error.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cli_test {

namespace fs = std::filesystem;

inline const char* const program = OVRIN360_BINARY;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errLines;
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Everything in dir, recursively, by relative path.
inline std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// A small dome scene: 16 × 16, the render effect, one tagged camera; extra goes in at the top
// level.
inline std::string sceneJson(const std::string& extra = "") {
    return R"({"format": "ovrin360-scene", "version": 1, )" + extra +
           R"("render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 16},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [{"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
    "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]}]}
)";
}

// A command line that must fail on its one fault, and the error line it gives.
struct BadInput {
    const char* name;
    std::vector<std::string> args;
    std::string line;
    // Only the start of the line is ours; the reason after it is a library's wording (the JSON
    // parser's, the image reader's or the system's).
    bool prefixOnly;
};

// The one line of the command's own (the plug-in's console lines, "--- Ovrin360Cam: ...", may
// stand beside it); empty when there is not exactly one.
inline std::string errorLine(const Outcome& o) {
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

    // Runs ovrin360 in the test's folder (or its subfolder in) with args (no single quotes in
    // them).
    Outcome Run(const std::vector<std::string>& args, const std::string& in = ".") {
        std::string command = "cd '" + (dir / in).string() + "' && '" + program + "'";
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

    // Runs each case: exit code 2, nothing on standard output, its error line, and no file or
    // temporary left in the test's folder. With alone, standard error holds that line and
    // nothing else (not even the plug-in's console lines). The number of cases run.
    template <size_t N> int ExpectEachFails(const BadInput (&cases)[N], bool alone) {
        int checked = 0;
        for (const BadInput& c : cases) {
            SCOPED_TRACE(c.name);
            const std::set<std::string> before = listing(dir);
            const Outcome o = Run(c.args);
            EXPECT_EQ(o.exitCode, 2);
            EXPECT_EQ(o.out, "");
            if (alone) {
                EXPECT_EQ(o.errLines.size(), 1u) << (o.errLines.size() > 1 ? o.errLines[1] : "");
            }
            const std::string line =
                alone ? (o.errLines.empty() ? std::string() : o.errLines[0]) : errorLine(o);
            if (c.prefixOnly) {
                EXPECT_EQ(line.substr(0, c.line.size()), c.line) << line;
                EXPECT_GT(line.size(), c.line.size()) << "the reason is missing";
            } else {
                EXPECT_EQ(line, c.line);
            }
            EXPECT_EQ(listing(dir), before);
            ++checked;
        }
        return checked;
    }

    fs::path dir;
};

} // namespace cli_test
