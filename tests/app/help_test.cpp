// ovrin360 examples and manual: the plug-in's help commands from the built program and its
// plug-in folder (whose Examples folder holds the demo scene).
#include "command_line.h"

namespace {

using namespace cli_test;

TEST_F(CommandLine, ExamplesListsTheExamplesFolderAndOpensTheOneNamed) {
    Outcome o = Run({"examples"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    EXPECT_EQ(o.out, "demo.json\n");

    o = Run({"examples", "demo.json", "-o", "demo-copy.json"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    EXPECT_EQ(errorLine(o), "wrote demo-copy.json");
    // The opened example is the demo: its camera for the creation commands comes first.
    EXPECT_NE(readFile(dir / "demo-copy.json").find("\"Preset Camera\""), std::string::npos);

    o = Run({"examples", "nope.json", "-o", "out.json"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(errorLine(o), "ovrin360: unknown example \"nope.json\" (demo.json)");
    EXPECT_FALSE(fs::exists(dir / "out.json"));
}

TEST_F(CommandLine, ManualNamesTheManualBesideThePlugin) {
    const Outcome o = Run({"manual"});
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    const std::string suffix = "/plugins/Ovrin360Cam/Manual.pdf\n";
    ASSERT_GE(o.out.size(), suffix.size());
    EXPECT_EQ(o.out.substr(o.out.size() - suffix.size()), suffix) << o.out;
}

} // namespace
