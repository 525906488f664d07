// Input a careless user or an attacker gives ovrin360: each case ends in exit code 2 with one
// clear line on standard error (nothing else), no output, and no file or temporary left; the
// legitimate ones among them render.
#include "command_line.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <thread>

namespace {

using namespace cli_test;

// The small dome scene with the first object's placement replaced.
std::string placedScene(const std::string& placement) {
    // Works on the small dome scene, whose camera is the only object named "Cam"; if that text
    // were absent, find would give npos and replace would throw.
    std::string scene = sceneJson();
    const std::string cam = R"("name": "Cam", )";
    // The placement goes in right after the name, e.g. "scale": [0, 1, 1] gives {"type": "camera",
    // "name": "Cam", "scale": [0, 1, 1], "tags": ...}.
    scene.replace(scene.find(cam), cam.size(), cam + placement + ", ");
    return scene;
}

// An empty fixture, so these tests group under their own name while using CommandLine's folder and
// Run.
class HostileInput : public CommandLine {};

TEST_F(HostileInput, EachGivesOneLineExitCodeTwoAndNoFile) {
    // An x of 2e18 lies beyond the ±1e12 bound the expected error line quotes.
    Write("far.json", placedScene(R"("position": [2e18, 0, 0])"));
    // The far position sits on the parent null, so the error names objects[0], the null, and not
    // its child camera.
    Write("far-parent.json", R"({"format": "ovrin360-scene", "version": 1, "objects": [
      {"type": "null", "position": [0, -3e18, 0], "children": [{"type": "camera"}]}]})");
    // A zero x scale lies below the 1e-06 minimum that the expected line quotes.
    Write("flat.json", placedScene(R"("scale": [0, 1, 1])"));
    {
        std::string scene = sceneJson();
        const std::string dome = R"("OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME")";
        // Swapping the named dome projection for the bare number 99 puts it outside the choices 0
        // to 3.
        scene.replace(scene.find(dome), dome.size(), R"("OVRINTAG_PROJECTION": 99)");
        Write("projection.json", scene);
    }
    // A FIFO with no writer: opening it for reading would block, so the expected outcome is a
    // rejection as not a regular file, with exit code 2 and nothing left behind.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_directory(dir / "scene-dir.json");
    // A PNG cut off in its pixel data.
    ASSERT_EQ(Run({"render", "ok.json", "-o", "whole.png"}).exitCode, 0);
    const std::string png = readFile(dir / "whole.png");
    // The size check keeps the half that is written from being trivially short.
    ASSERT_GT(png.size(), 60u);
    Write("cut.png", png.substr(0, png.size() / 2));
    // Only the cut copy stays; each case later compares the folder listing before and after its
    // own run, so files written here do not upset it.
    fs::remove(dir / "whole.png");
    Write("cut-env.json", sceneJson(R"("environment": {"image": "cut.png"}, )"));
    // The bound the --threads message quotes is four times the hardware concurrency, taken as at
    // least 1 when that reports 0; e.g. 8 gives 32.
    const std::string threadLimit =
        std::to_string(4 * std::max(1u, std::thread::hardware_concurrency()));

    // A 2 × 1 picture to reproject: black and white.
    Write("sky.ppm", std::string("P6\n2 1\n255\n") + std::string(3, '\0') + std::string(3, '\xff'));

    // With alone set, standard error must hold only the line given, so these cases also prove the
    // plug-in's console lines stay silent without --verbose.
    const BadInput cases[] = {
        {"camera far out",
         {"render", "far.json", "-o", "out.png"},
         R"(ovrin360: far.json: objects[0]: "position" must keep each of x, y, z within -1e+12 )"
         R"(to 1e+12 (scene units), not [2e+18, 0, 0])",
         false},
        {"camera's parent far out",
         {"render", "far-parent.json", "-o", "out.png"},
         R"(ovrin360: far-parent.json: objects[0]: "position" must keep each of x, y, z within )"
         R"(-1e+12 to 1e+12 (scene units), not [0, -3e+18, 0])",
         false},
        {"thread count beyond the machine",
         {"render", "ok.json", "-o", "out.png", "--threads", "100000"},
         "ovrin360: --threads: Value 100000 not in range 0 to " + threadLimit,
         false},
        {"a device as the scene",
         {"render", "/dev/zero", "-o", "out.png"},
         "ovrin360: /dev/zero: is not a regular file",
         false},
        {"a pipe without a writer as the scene",
         {"render", "fifo.json", "-o", "out.png"},
         "ovrin360: fifo.json: is not a regular file",
         false},
        {"empty output name",
         {"render", "ok.json", "-o", ""},
         R"(ovrin360: -o "": the output file name is empty)",
         false},
        {"pass the render does not have",
         {"rays", "ok.json", "--pixel", "8,8", "--pass", "99"},
         "ovrin360: there is no pass 99: the render has only pass 0",
         false},
        {"negative pass",
         {"rays", "ok.json", "--pixel", "8,8", "--pass", "-1"},
         "ovrin360: --pass -1 is not a pass number (0 or more)",
         false},
        {"pixel not finite",
         {"rays", "ok.json", "--pixel", "nan,inf"},
         R"(ovrin360: --pixel "nan,inf" is not X,Y (two numbers))",
         false},
        {"truncated PNG as the environment",
         {"render", "cut-env.json", "-o", "out.png"},
         R"(ovrin360: cannot read image "cut.png": )",
         true},
        {"truncated PNG to reproject",
         {"reproject", "cut.png", "--preset", "fulldome", "--size", "16x16", "-o", "out.png"},
         R"(ovrin360: cannot read image "cut.png": )",
         true},
        {"a directory as the scene",
         {"render", "scene-dir.json", "-o", "out.png"},
         "ovrin360: scene-dir.json: is a directory",
         false},
        {"a directory as the output",
         {"render", "ok.json", "-o", "isdir.png"},
         R"(ovrin360: cannot write "isdir.png": it is a directory)",
         false},
        {"a directory as the saved scene",
         {"create", "fulldome", "ok.json", "-o", "isdir.png"},
         R"(ovrin360: cannot write "isdir.png": it is a directory)",
         false},
        // Other commands may join the list after these.
        {"unknown command",
         {"paint"},
         R"(ovrin360: unknown command "paint" (render, reproject, create, rays, viewport, plugins, examples, manual, pad, describe, press)",
         true},
        // Commands that open no scene take no --set, rather than ignoring it.
        {"--set where no scene is opened",
         {"examples", "demo.json", "-o", "x.json", "--set", "tag.OVRINTAG_DOME_FOV=3"},
         "ovrin360: The following arguments were not expected: tag.OVRINTAG_DOME_FOV=3 --set",
         false},
        {"projection out of its choices in the scene",
         {"render", "projection.json", "-o", "out.png"},
         R"(ovrin360: projection.json: objects[0].tags[0]: parameter "OVRINTAG_PROJECTION" is )"
         R"(99, none of its choices (0 to 3))",
         false},
        {"projection out of its choices with --set",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_PROJECTION=99"},
         R"(ovrin360: --set "tag.OVRINTAG_PROJECTION=99": parameter "OVRINTAG_PROJECTION" is )"
         R"(99, none of its choices (0 to 3))",
         false},
        {"cubemap layout below its choices",
         {"render", "ok.json", "-o", "out.png", "--set", "vp.OVRINVP_CUBEMAP_LAYOUT=-7"},
         R"(ovrin360: --set "vp.OVRINVP_CUBEMAP_LAYOUT=-7": parameter "OVRINVP_CUBEMAP_LAYOUT" )"
         R"(is -7, none of its choices (0 to 6))",
         false},
        {"field of view 0",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_DOME_FOV=0"},
         R"(ovrin360: --set "tag.OVRINTAG_DOME_FOV=0": parameter "OVRINTAG_DOME_FOV" is 0, )"
         R"(outside 0.0174533 to 6.28319 (1° to 360°))",
         false},
        {"field of view 1e308",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_DOME_FOV=1e308"},
         R"(ovrin360: --set "tag.OVRINTAG_DOME_FOV=1e308": parameter "OVRINTAG_DOME_FOV" is )"
         R"(1e+308, outside 0.0174533 to 6.28319 (1° to 360°))",
         false},
        {"negative cylinder radius",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_CYLINDER_RADIUS=-5"},
         R"(ovrin360: --set "tag.OVRINTAG_CYLINDER_RADIUS=-5": parameter )"
         R"("OVRINTAG_CYLINDER_RADIUS" is -5, outside 0 to 1e+09)",
         false},
        {"camera scale 0",
         {"render", "flat.json", "-o", "out.png"},
         R"(ovrin360: flat.json: objects[0]: "scale" must keep each of x, y, z within sizes from )"
         R"(1e-06 to 1e+06, not [0, 1, 1])",
         false},
        // Found by the --set fuzzer: saving the scene stopped the program.
        {"text that is not UTF-8 in a saved scene",
         {"create", "fulldome", "ok.json", "-o", "saved.json", "--set",
          "vp.OVRINVP_TEXT=TITLE\xa6\xa0"},
         "ovrin360: --set \"vp.OVRINVP_TEXT=TITLE\xa6\xa0\": parameter \"OVRINVP_TEXT\" is "
         "given text that is not UTF-8",
         false},
        {"parameter number the render effect does not have",
         {"render", "ok.json", "-o", "out.png", "--set", "vp.99999=1"},
         R"(ovrin360: --set "vp.99999=1": unknown parameter "99999")",
         false},
        // Frame numbers past those a scene's time has would overflow the frame loop and count.
        {"frame past the last a scene has",
         {"render", "ok.json", "-o", "out.png", "--frame", "2147483647"},
         R"(ovrin360: --frame "2147483647" is outside the frames a scene has (-10000000 to )"
         R"(10000000))",
         false},
        {"frame range of every whole number",
         {"render", "ok.json", "-o", "out.#.png", "--frames", "-2147483648-2147483647"},
         R"(ovrin360: --frames "-2147483648-2147483647" is outside the frames a scene has )"
         R"((-10000000 to 10000000))",
         false},
        {"reprojected frames past the last a scene has",
         {"reproject", "sky.#.ppm", "--preset", "fulldome", "-o", "out.#.png", "--frames",
          "10000000-10000001"},
         R"(ovrin360: --frames "10000000-10000001" is outside the frames a scene has )"
         R"((-10000000 to 10000000))",
         false},
        // The renderer's size check, said once.
        {"render width 1",
         {"render", "ok.json", "-o", "out.png", "--set", "render.RENDERDATA_WIDTH=1"},
         "ovrin360: the output size 1 x 16 is too small: the render needs at least 2 x 2 pixels",
         false},
        {"reprojected size 1 x 1",
         {"reproject", "sky.ppm", "--preset", "fulldome", "--size", "1x1", "-o", "out.png"},
         "ovrin360: the output size 1 x 1 is too small: the render needs at least 2 x 2 pixels",
         false},
        {"reprojected size beyond the renderer",
         {"reproject", "sky.ppm", "--preset", "fulldome", "--size", "100000x100000", "-o",
          "out.png"},
         "ovrin360: the output size 100000 x 100000 is too large to render",
         false},
        // A newline in a value the line quotes is written as an escape: the error stays one line.
        {"a key with a newline",
         {"render", "ok.json", "-o", "out.png", "--set", "tag.OVRINTAG_\nNOPE=1"},
         R"(ovrin360: --set "tag.OVRINTAG_\nNOPE=1": unknown parameter "OVRINTAG_\nNOPE")",
         false},
        {"a scene file name with a newline and a tab",
         {"render", "a\nb\t.json", "-o", "out.png"},
         R"(ovrin360: a\nb\t.json: cannot read the file)",
         false},
        {"an output name with a newline",
         {"render", "ok.json", "-o", "no\nfolder/out.png"},
         R"(ovrin360: cannot write "no\nfolder/out.png": the folder "no\nfolder" does not exist)",
         false},
        // Options the command would otherwise pass over.
        {"size with a scene to cast rays in",
         {"rays", "ok.json", "--pixel", "1,1", "--size", "4x4"},
         R"(ovrin360: --size "4x4" is for --preset: a scene renders at its own size)",
         false},
        {"examples output without an example",
         {"examples", "-o", "x.json"},
         R"(ovrin360: examples: -o "x.json" needs the NAME of the example to save)",
         false},
        // Reproject's input, named with what is wrong with it before any work.
        {"a directory to reproject",
         {"reproject", "isdir.png", "--preset", "fulldome", "-o", "out.png"},
         R"(ovrin360: cannot read image "isdir.png": is a directory)",
         false},
        {"a device to reproject",
         {"reproject", "/dev/zero", "--preset", "fulldome", "-o", "out.png"},
         R"(ovrin360: cannot read image "/dev/zero": is not a regular file)",
         false},
    };
    // ExpectEachFails returns the number of cases it ran, which must equal the 38 entries of the
    // table.
    EXPECT_EQ(ExpectEachFails(cases, true), 38);
}

// Each placement keeps within its bounds, but together they put the camera about 1e24 out, where
// the ray tracer cannot take a ray: the render finishes, its samples empty, instead of stopping in
// the ray tracer's check.
TEST_F(HostileInput, ACameraPlacedBeyondWhatTheTracerTakesRendersNothingAndEnds) {
    // Scales compound down the hierarchy: both nulls scale by 1e6, so the middle null's 1e12
    // offset becomes about 1e18 and the camera's 1e12 about 1e24, while every position and scale
    // on its own passes its check.
    Write("nested.json", R"({"format": "ovrin360-scene", "version": 1,
  "render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 8, "RENDERDATA_HEIGHT": 8},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [
    {"type": "sphere", "parameters": {"PRIM_SPHERE_RADIUS": 10}},
    {"type": "null", "scale": [1e6, 1e6, 1e6], "children": [
      {"type": "null", "position": [1e12, 0, 0], "scale": [1e6, 1e6, 1e6], "children": [
        {"type": "camera", "position": [1e12, 0, 0], "tags": [{"type": "OvrinTag",
          "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]}]}]}]}
)");
    const Outcome o = Run({"render", "nested.json", "-o", "out.png"});
    // Exit code 0 and only the "wrote" line: the render completes with empty samples instead of
    // reporting an error.
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.errLines, std::vector<std::string>{"wrote out.png"});
    EXPECT_TRUE(fs::is_regular_file(dir / "out.png"));
}

// With room for few thread stacks (a 3 GB address space, 400 MB stacks), the render pool cannot
// start its threads: the command says so in one line instead of stopping.
TEST_F(HostileInput, APoolThatCannotStartItsThreadsIsAnError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    // The largest count --threads accepts, so the request itself is valid and only the thread
    // start can fail.
    const std::string threads =
        std::to_string(4 * std::max(1u, std::thread::hardware_concurrency()));
    // ulimit takes kilobytes: -v 3000000 leaves about 3 GB of address space and -s 400000 asks
    // about 400 MB for each stack; standard error goes to err.txt in the test folder rather than
    // through Run.
    const std::string command = "cd '" + dir.string() +
                                "' && ulimit -v 3000000 && ulimit -s 400000 && '" + program +
                                "' render ok.json -o out.png --threads " + threads + " 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::vector<std::string> lines = splitLines(readFile(dir / "err.txt"));
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared; the text in parentheses is the system's wording for the
    // failed thread start.
    EXPECT_EQ(lines.back(), "ovrin360: cannot start " + threads +
                                " render threads (Resource temporarily unavailable)");
    // Failing to start the pool leaves no output image.
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// With a 1.5 GB address space, a 8000 × 8000 frame (1 GB of float pixels, and its file's rows)
// cannot be had: the command says it ran out of memory, in one line.
TEST_F(HostileInput, RunningOutOfMemoryIsSaidSo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    // 8000 × 8000 is 64,000,000 pixels; at 16 bytes each that is 1.024e9 bytes against a 1,500,000
    // KB limit; --threads 1 keeps the stacks of more threads from taking the room instead.
    const std::string command = "cd '" + dir.string() + "' && ulimit -v 1500000 && '" + program +
                                "' render ok.json -o out.png --threads 1 --set "
                                "render.RENDERDATA_WIDTH=8000 --set render.RENDERDATA_HEIGHT=8000 "
                                "2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Running out of memory ends with exit code 1, apart from the 2 that bad input gets.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Standard error must hold exactly this one line, with no earlier lines before it.
    EXPECT_EQ(splitLines(readFile(dir / "err.txt")),
              std::vector<std::string>{
                  "ovrin360: out of memory: the system refused the memory the work needed"});
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// A scene saved into another folder names its environment image from there, so it renders from
// a third folder.
TEST_F(HostileInput, ASceneSavedElsewhereRendersFromAThirdFolder) {
    // Three sibling folders: one holds the source scene and its image, one the saved scene, and
    // one is the working folder of the render.
    for (const char* sub : {"scenes", "other", "third"})
        fs::create_directory(dir / sub);
    // A 2 × 1 picture: black and white.
    Write("scenes/sky.ppm",
          std::string("P6\n2 1\n255\n") + std::string(3, '\0') + std::string(3, '\xff'));
    Write("scenes/s.json", sceneJson(R"("environment": {"image": "sky.ppm"}, )"));
    // The scene is read from scenes/ and saved into other/, so its environment path has to be
    // rewritten relative to the new file.
    Outcome o = Run({"create", "fulldome", "scenes/s.json", "-o", "other/x.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    const nlohmann::json saved = nlohmann::json::parse(readFile(dir / "other/x.json"));
    // From other/, the image in scenes/ is reached as ../scenes/sky.ppm.
    EXPECT_EQ(saved["environment"]["image"], "../scenes/sky.ppm");
    // Run's second argument starts the program in third/, so the image is found only when its path
    // resolves against the scene file's folder, not the working one.
    o = Run({"render", "../other/x.json", "-o", "out.png"}, "third");
    EXPECT_EQ(o.exitCode, 0) << errorLine(o);
    // The rendered output lands in the working folder, third/.
    EXPECT_TRUE(fs::is_regular_file(dir / "third/out.png"));
}

// The plug-in's start-up line belongs to plugins and --verbose; other commands print only their
// own lines.
TEST_F(HostileInput, TheStartUpLineShowsOnlyWithPluginsOrVerbose) {
    // The exact start-up line, compared in full including its version text.
    const std::string ready = "--- Ovrin360Cam: Version 2.1 (003) is ready!";
    // Tells whether the start-up line is among the standard error lines; every run here must also
    // exit with code 0.
    const auto shows = [&](const std::vector<std::string>& args) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 0);
        return std::find(o.errLines.begin(), o.errLines.end(), ready) != o.errLines.end();
    };
    EXPECT_TRUE(shows({"plugins"}));
    // --verbose is accepted both before the command name and after the command's options.
    EXPECT_TRUE(shows({"--verbose", "rays", "ok.json", "--pixel", "8,8"}));
    EXPECT_TRUE(shows({"rays", "ok.json", "--pixel", "8,8", "--verbose"}));
    EXPECT_FALSE(shows({"rays", "ok.json", "--pixel", "8,8"}));
    // A render without --verbose prints only its "wrote" line, with no start-up line beside it.
    const Outcome o = Run({"render", "ok.json", "-o", "out.png"});
    EXPECT_EQ(o.errLines, std::vector<std::string>{"wrote out.png"});
}

} // namespace
