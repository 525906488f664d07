// ovrin360 examples and ovrin360 manual: the plug-in's help commands run from the command line.
#include "command_line.h"

#include <cstdlib>
#include <regex>

namespace {

using namespace cli_test;

TEST_F(CommandLine, ExamplesListsTheSubMenuAndOpensAnEntryThatThenRenders) {
    const Outcome list = Run({"examples"});
    ASSERT_EQ(list.exitCode, 0);
    const auto lines = splitLines(list.out);
    ASSERT_GE(lines.size(), 7u);
    // Menu ids count up from 1000 in the folder's name order.
    const std::regex entry(R"((\d+)  (\S+\.json))");
    std::string previous;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, entry)) << lines[i];
        // With i counting from 0, the first entry must be 1000, the second 1001, and so on, with
        // no gaps.
        EXPECT_EQ(std::stoi(m[1]), 1000 + int(i));
        // previous starts empty, so the first name passes, and each later name must sort strictly
        // after the one before it. This rules out duplicates as well as wrong order.
        EXPECT_LT(previous, m[2].str());
        previous = m[2];
    }
    EXPECT_NE(list.out.find("  demo-fulldome.json\n"), std::string::npos);

    // The entry is named without ".json" and saved to the -o path; the render that follows proves
    // the saved scene loads and renders.
    const Outcome open = Run({"examples", "demo-fisheye", "-o", "fisheye.json"});
    ASSERT_EQ(open.exitCode, 0) << errorLine(open);
    EXPECT_EQ(errorLine(open), "wrote fisheye.json");
    const Outcome render =
        Run({"render", "fisheye.json", "-o", "fisheye.png", "--set", "render.RENDERDATA_WIDTH=24",
             "--set", "render.RENDERDATA_HEIGHT=24"});
    EXPECT_EQ(render.exitCode, 0) << errorLine(render);
    EXPECT_TRUE(fs::is_regular_file(dir / "fisheye.png"));
}

TEST_F(CommandLine, AnUnknownExampleOrAMissingOutputIsOneLineAndNoFile) {
    const auto before = listing(dir);
    const Outcome unknown = Run({"examples", "nope", "-o", "x.json"});
    EXPECT_EQ(unknown.exitCode, 2);
    // rfind with position 0 is a prefix test, so only the start of the message is fixed and the
    // list of example names after "demo-" may vary.
    EXPECT_EQ(errorLine(unknown).rfind("ovrin360: no example \"nope\" (examples: demo-", 0), 0u)
        << errorLine(unknown);
    const Outcome noOutput = Run({"examples", "demo-fisheye"});
    EXPECT_EQ(noOutput.exitCode, 2);
    EXPECT_EQ(errorLine(noOutput), "ovrin360: examples demo-fisheye: -o OUT.json says where to "
                                   "save it");
    // The listing taken before both failed runs must be unchanged, so neither refusal leaves a
    // file behind.
    EXPECT_EQ(listing(dir), before);
}

TEST_F(CommandLine, ManualWithoutADesktopNamesTheManual) {
    // Clearing both display variables leaves the program no desktop to open the PDF on, so it must
    // fall back to printing the path.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const Outcome o = Run({"manual"});
#if OVRIN_MANUAL_BUILT
    ASSERT_EQ(o.exitCode, 0) << errorLine(o);
    // The first stdout line is taken as the manual's path, which must exist and begin with the PDF
    // signature "%PDF-".
    const std::string path = o.out.substr(0, o.out.find('\n'));
    EXPECT_EQ(fs::path(path).filename(), "Manual.pdf");
    EXPECT_EQ(readFile(path).rfind("%PDF-", 0), 0u) << path;
    EXPECT_EQ(errorLine(o), "ovrin360: could not open the manual: there is no desktop to open it "
                            "on; it is here:");
#else
    // A build without the manual answers with exit code 1, not the 2 used for bad input, and names
    // the missing Manual.pdf.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(errorLine(o).find("Manual.pdf\" is missing"), std::string::npos) << errorLine(o);
#endif
}

} // namespace
