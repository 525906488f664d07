// ovrin360 examples and manual: the plug-in's help commands from the built program and its
// plug-in folder (whose Examples folder holds the demo scene).
#include "command_line.h"

#include <cstdlib>

namespace {

using namespace cli_test;

TEST_F(CommandLine, ExamplesListsTheExamplesFolderAndOpensTheOneNamed) {
    Outcome o = Run({"examples"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    // Menu id and file name, ids from 1000 in the folder's name order.
    EXPECT_EQ(o.out, "1000  demo-cylindrical.json\n1001  demo-fisheye.json\n"
                     "1002  demo-fulldome.json\n1003  demo-little-planet.json\n"
                     "1004  demo-stereo-cubemap.json\n1005  demo-stereo-panorama.json\n"
                     "1006  demo.json\n");

    o = Run({"examples", "demo.json", "-o", "demo-copy.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    EXPECT_EQ(errorLine(o), "wrote demo-copy.json");
    // The opened example is the demo: its camera for the creation commands comes first.
    EXPECT_NE(readFile(dir / "demo-copy.json").find("\"Preset Camera\""), std::string::npos);

    o = Run({"examples", "nope.json", "-o", "out.json"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(errorLine(o), "ovrin360: unknown example \"nope.json\" (demo-cylindrical.json, "
                            "demo-fisheye.json, demo-fulldome.json, demo-little-planet.json, "
                            "demo-stereo-cubemap.json, demo-stereo-panorama.json, demo.json)");

    // The name without ".json" picks the same entry, and the example renders.
    o = Run({"examples", "demo-fisheye", "-o", "fisheye.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    o = Run({"render", "fisheye.json", "-o", "fisheye.png", "--set", "render.RENDERDATA_WIDTH=24",
             "--set", "render.RENDERDATA_HEIGHT=24"});
    EXPECT_EQ(o.exitCode, 0) << errorLine(o);
    EXPECT_TRUE(fs::is_regular_file(dir / "fisheye.png"));
    EXPECT_FALSE(fs::exists(dir / "out.json"));
}

TEST_F(CommandLine, ManualNamesTheManualBesideThePlugin) {
    // No desktop: the viewer cannot come up, so the command names the typeset manual.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const Outcome o = Run({"manual"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    const std::string suffix = "/plugins/Ovrin360Cam/Manual.pdf\n";
    ASSERT_GE(o.out.size(), suffix.size());
    EXPECT_EQ(o.out.substr(o.out.size() - suffix.size()), suffix) << o.out;
    EXPECT_EQ(readFile(o.out.substr(0, o.out.size() - 1)).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(errorLine(o), "ovrin360: could not open the manual: there is no desktop to open it "
                            "on; it is here:");
}

} // namespace
