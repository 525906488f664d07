// The built ovrin360 program's answer to bad input: one error line that names the file or key,
// exit code 2, and nothing written.
#include "command_line.h"

namespace {

using namespace cli_test;

// Baseline for the failure cases below: ok.json with a plain -o must render, report "wrote
// out.png" and leave the file, so each bad case differs from a working run only in its one changed
// argument or file.
TEST_F(CommandLine, AGoodSceneRendersSoTheCasesBelowFailOnlyForTheirOneFault) {
    const Outcome o = Run({"render", "ok.json", "-o", "out.png"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(errorLine(o), "wrote out.png");
    EXPECT_TRUE(fs::is_regular_file(dir / "out.png"));
}

TEST_F(CommandLine, BadInputGivesOneLineNamingItExitCodeTwoAndNoFile) {
    // The only tagged camera has its tag switched off; the render view links an untagged one.
    const std::string cameras = R"({"format": "ovrin360-scene", "version": 1, "objects": [
      {"type": "camera", "name": "Plain"},
      {"type": "camera", "name": "Off", "tags": [{"type": "OvrinTag",
        "parameters": {"OVRINTAG_ENABLED": false}}]}])";
    // Appending "}" closes the scene as is: "Plain" has no tag and "Off" has its only tag
    // disabled, so no camera qualifies as the render camera and a tag. edit has nothing to reach.
    Write("tag-off.json", cameras + "}\n");
    // The same cameras, but "renderCamera" links objects[0], which is "Plain". The render camera
    // is then found but carries no tag, which gives the second of the two tag errors below.
    Write("linked-plain.json", cameras + R"(, "renderCamera": "objects[0]"})" + "\n");
    // A sequence's frame whose name is taken by a folder with a file in it: the writer's
    // temporary cannot be renamed onto it.
    fs::create_directories(dir / "seq.1.png" / "x");
    // The fourth field is true exactly for the lines that end at ": ", whose expected text stops
    // before a reason worded by the system. Among the cases, "seq.#.png" with --frames 1-1 becomes
    // "seq.1.png": one '#' gives the bare number 1, and that name is the folder made just above.
    const BadInput cases[] = {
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
         "ovrin360: --set \"camera.CAMERA_FOCUS=3\": unknown place \"camera\" (tag, vp, render "
         "or a place in the scene such as objects[1].tags[0])",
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
         "ovrin360: cannot write \"isdir.png\": it is a directory",
         false},
        {"output of an unknown type",
         {"render", "ok.json", "-o", "out.xyz"},
         "ovrin360: cannot write image \"out.xyz\": unknown file type \".xyz\" (use .exr, .png, "
         ".tif or .jpg)",
         false},
        {"output folder not writable",
         {"render", "ok.json", "-o", "/proc/out.png"},
         "ovrin360: cannot write image \"/proc/out.png\": ",
         true},
        {"frame's file name taken by a folder",
         {"render", "ok.json", "-o", "seq.#.png", "--frames", "1-1"},
         "ovrin360: cannot write image \"seq.1.png\": ",
         true},
        {"link to a node the scene does not have",
         {"render", "ok.json", "-o", "out.png", "--set",
          R"(tag.OVRINTAG_SEPARATION_MAP_SHADER={"link": "shaders[3]"})"},
         R"(ovrin360: --set "tag.OVRINTAG_SEPARATION_MAP_SHADER={"link": "shaders[3]"}": )"
         R"(parameter "OVRINTAG_SEPARATION_MAP_SHADER" links to "shaders[3]", which does not exist)",
         false},
        {"link given as a bare path",
         {"render", "ok.json", "-o", "out.png", "--set",
          "tag.OVRINTAG_SEPARATION_MAP_SHADER=shaders[0]"},
         R"(ovrin360: --set "tag.OVRINTAG_SEPARATION_MAP_SHADER=shaders[0]": parameter )"
         R"("OVRINTAG_SEPARATION_MAP_SHADER" must be a link {"link": "shaders[0]"} or null, not a )"
         R"(string)",
         false},
        {"tag key when the only tag is switched off",
         {"render", "tag-off.json", "-o", "out.png", "--set", "tag.OVRINTAG_DOME_FOV=3"},
         "ovrin360: --set \"tag.OVRINTAG_DOME_FOV=3\": the scene has no render camera (none linked "
         "to the render view, none with an Ovrin tag switched on and rendering)",
         false},
        {"tag key when the render view links an untagged camera",
         {"render", "linked-plain.json", "-o", "out.png", "--set", "tag.OVRINTAG_DOME_FOV=3"},
         "ovrin360: --set \"tag.OVRINTAG_DOME_FOV=3\": the render camera \"Plain\" has no Ovrin "
         "tag",
         false},
        {"frame range backwards",
         {"render", "ok.json", "-o", "out.png", "--frames", "5-3"},
         "ovrin360: --frames \"5-3\" is not A-B (two whole frame numbers, A <= B)",
         false},
        {"frame range with a fraction",
         {"render", "ok.json", "-o", "out.png", "--frames", "1-2.5"},
         "ovrin360: --frames \"1-2.5\" is not A-B (two whole frame numbers, A <= B)",
         false},
        {"size of zero width",
         {"reproject", "garbage.png", "--preset", "fulldome", "--size", "0x16", "-o", "out.png"},
         "ovrin360: --size \"0x16\" is not WxH (two positive whole numbers)",
         false},
        {"size without a height",
         {"rays", "--preset", "fulldome", "--size", "16x", "--pixel", "1,1"},
         "ovrin360: --size \"16x\" is not WxH (two positive whole numbers)",
         false},
        {"pixel with the wrong separator",
         {"rays", "ok.json", "--pixel", "1;2"},
         "ovrin360: --pixel \"1;2\" is not X,Y (two numbers)",
         false},
        {"pixel that is not a number",
         {"rays", "ok.json", "--pixel", "1,nan"},
         "ovrin360: --pixel \"1,nan\" is not X,Y (two numbers)",
         false},
    };
    // The 25 entries of cases above are the expected count, so a case dropped or not run shows up
    // here as well as in its own failure.
    EXPECT_EQ(ExpectEachFails(cases, false), 25);
}

} // namespace
