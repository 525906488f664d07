// The manual and examples commands as the menu runs them, on a plug-in folder of the test's own.
#include "OvrinHelp/OvrinHelp.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_console.h"
#include "c4d_general.h"
#include "document_opener.h"
#include "host_events.h"
#include "open_documents.h"
#include "scene/scene_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test builds its own OvrinExamplesCommand directly instead of finding a registered one. The
// loader and plug-in path are therefore set per test, with no suite setup.
class HelpCommands : public testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the test alone, so each test in one run gets its own; removing
        // it first drops leftovers from a previous run.
        folder = fs::temp_directory_path() /
                 ("ovrin-help-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Examples");
        host::SetPluginPath(Filename(String(folder.string())));
        host::SetDocumentLoader(host::LoadSceneFile);
        host::ResetEvents();
    }
    void TearDown() override {
        host::CloseDocuments();
        fs::remove_all(folder);
    }

    // A scene file holding one camera named name.
    void WriteExample(const std::string& file, const std::string& name) {
        // Writes a scene with the format and version header and one camera object. The name is
        // inserted unescaped.
        std::ofstream(folder / "Examples" / file)
            << R"({"format": "ovrin360-scene", "version": 1, "objects": [{"type": "camera", )"
            << R"("name": ")" << name << R"("}]})";
    }

    // The sub-menu the command builds: its entries under the container at id 0.
    BaseContainer Menu(OvrinExamplesCommand& cmd) {
        BaseContainer submenu;
        // GetContainerInstance gives a pointer, so a menu without the id-0 container becomes an
        // empty container: the test then fails on its counts instead of crashing.
        EXPECT_TRUE(cmd.GetSubContainer(nullptr, submenu));
        const BaseContainer* menu = submenu.GetContainerInstance(0);
        return menu ? *menu : BaseContainer();
    }

    fs::path folder;
};

TEST_F(HelpCommands, TheSubMenuListsTheExamplesInOrderWithTheCommandsIcon) {
    // B is written before A, yet A still gets id 1000, so the order comes from the file names and
    // not from creation.
    WriteExample("B.json", "B camera");
    WriteExample("A.json", "A camera");
    OvrinExamplesCommand cmd;
    const BaseContainer menu = Menu(cmd);
    EXPECT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.GetString(1), String("Examples"));
    EXPECT_EQ(menu.GetString(1000), String("A.json&i1041520"));
    EXPECT_EQ(menu.GetString(1001), String("B.json&i1041520"));
    // examples maps each menu id to the full path of its file, which is what ExecuteSubID later
    // loads.
    ASSERT_EQ(cmd.examples.size(), 2u);
    EXPECT_EQ(cmd.examples.at(1001).GetString().GetStdString(),
              (folder / "Examples" / "B.json").string());

    // Built again: the same two entries, not four.
    const BaseContainer again = Menu(cmd);
    // A second build equals the first and the map stays at two, so building replaces earlier
    // entries rather than appending to them.
    EXPECT_EQ(again, menu);
    EXPECT_EQ(cmd.examples.size(), 2u);
}

TEST_F(HelpCommands, PickingAnEntryOpensItAsTheNewActiveDocument) {
    WriteExample("A.json", "A camera");
    WriteExample("B.json", "B camera");
    OvrinExamplesCommand cmd;
    Menu(cmd);
    // No document is passed in. The loaded scene must become the active document and the only open
    // one, with a single event added.
    ASSERT_TRUE(cmd.ExecuteSubID(nullptr, 1001));
    BaseDocument* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc->SearchObject("B camera"), nullptr);
    EXPECT_EQ(host::OpenDocuments(), std::vector<BaseDocument*>{doc});
    EXPECT_EQ(host::RecordedEvents().eventAdds, 1);
}

TEST_F(HelpCommands, AFileDeletedAfterTheMenuWasBuiltPrintsTheErrorLine) {
    WriteExample("A.json", "A camera");
    OvrinExamplesCommand cmd;
    Menu(cmd);
    // The map still holds the deleted path from the build, so the pick tries the load and reports
    // it.
    fs::remove(folder / "Examples" / "A.json");
    host::ConsoleCapture console;
    EXPECT_FALSE(cmd.ExecuteSubID(nullptr, 1000));
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0], "--- Ovrin360Cam: Error loading example [" +
                                      (folder / "Examples" / "A.json").string() + "]");
    EXPECT_TRUE(host::OpenDocuments().empty());
    // A failed load leaves no active document at all.
    EXPECT_EQ(GetActiveDocument(), nullptr);
}

TEST_F(HelpCommands, WithoutABrowserTheMenuSaysSoAndItsEntryDoesNothing) {
    WriteExample("A.json", "A camera");
    OvrinExamplesCommand cmd;
    // With the browser refused, the menu holds the title plus the 9999 placeholder and the map
    // stays empty. Picking 9999 returns true and opens nothing.
    host::RefuseNextBrowser();
    const BaseContainer menu = Menu(cmd);
    EXPECT_EQ(menu.GetCount(), 2);
    EXPECT_EQ(menu.GetString(9999), String("No Examples found"));
    EXPECT_TRUE(cmd.examples.empty());
    EXPECT_TRUE(cmd.ExecuteSubID(nullptr, 9999));
    EXPECT_TRUE(host::OpenDocuments().empty());
}

TEST_F(HelpCommands, AMissingExamplesFolderGivesOnlyTheTitle) {
    fs::remove_all(folder / "Examples");
    OvrinExamplesCommand cmd;
    const BaseContainer menu = Menu(cmd);
    EXPECT_EQ(menu.GetCount(), 1);
    EXPECT_EQ(menu.GetString(1), String("Examples"));
}

TEST_F(HelpCommands, TheManualIsHandedToTheOpenerOrReportedUnopened) {
    const std::string manual = (folder / "Manual.pdf").string();
    OvrinManualCommand cmd;
    // Drains any requests made before this point, so the counts below see only this test's calls.
    platform_opener::takeRequests();

    // No desktop: nothing can show it.
    const char* display = std::getenv("DISPLAY");
    // DISPLAY is saved before it is removed so it can be put back. Both variables go, so neither X
    // nor Wayland appears available.
    const std::string keptDisplay = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Execute still returns true; the request records the manual path, opened false, and the
    // reason.
    EXPECT_TRUE(cmd.Execute(nullptr));
    auto requests = platform_opener::takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, manual);
    EXPECT_FALSE(requests[0].opened);
    EXPECT_EQ(requests[0].why, "there is no desktop to open it on");

    // A desktop whose opener records what it was asked to open.
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s' \"$1\" > \"" + (folder / "opened.txt").string() + "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // bin goes first on PATH so this script is found before any system opener, and DISPLAY makes a
    // desktop look present.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(cmd.Execute(nullptr));
    // PATH and DISPLAY are restored right after the call, before any assertion, so a failed ASSERT
    // cannot leave them changed for later tests.
    setenv("PATH", path.c_str(), 1);
    if (keptDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", keptDisplay.c_str(), 1);
    requests = platform_opener::takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Prints the opener's reason if it reports failure.
    EXPECT_TRUE(requests[0].opened) << requests[0].why;
    std::ifstream opened(folder / "opened.txt");
    std::string got;
    std::getline(opened, got);
    // printf wrote no newline, so getline reads the whole path.
    EXPECT_EQ(got, manual);
}

} // namespace
