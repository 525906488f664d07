// The manual and examples commands, registered by PluginStart and run as the menu runs them, on
// a plug-in folder of the test's own.
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_console.h"
#include "c4d_general.h"
#include "c4d_plugin.h"
#include "c4d_resource.h"
#include "document_list.h"
#include "document_opener.h"
#include "host_events.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"
#include "scene/scene_file.h"

#include "support/plugin_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh plug-in folder holding two example scenes, A.json with an object
// "Alpha" and B.json with "Beta", and host state is reset around it so no test sees another's
// documents, events or failures.
class HelpCommands : public testing::Test {
protected:
    // Runs once before any test. The plug-ins are registered through PluginStart, and the loader
    // reads scene files so that picking an example can load a real document.
    static void SetUpTestSuite() {
        StartPluginLinkedIn();
        host::SetDocumentLoader(host::LoadSceneFile);
    }
    // Clears the loader and the registered plug-ins, so a later suite starts with no commands at
    // all.
    static void TearDownTestSuite() {
        host::SetDocumentLoader(nullptr);
        host::ClearPlugins();
    }

    void SetUp() override {
        // The process id and the test name are both in the path, so neither parallel processes nor
        // different tests in one run share a folder.
        folder = fs::path(testing::TempDir()) /
                 ("ovrin_help_" + std::to_string(getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run of the same test before the examples are written.
        fs::remove_all(folder);
        fs::create_directories(folder / "Examples");
        Write("A.json", "Alpha");
        Write("B.json", "Beta");
        // The commands look for Examples and Manual.pdf under this path, so they see only this
        // test's files.
        host::SetPluginPath(Filename(String(folder.string())));
        host::ResetEvents();
        platform_probe::clearOpenedDocuments();
    }
    void TearDown() override {
        // Clears any allocation failure a test set up but did not use, and restores the build's
        // plug-in path before the folder goes.
        host::ClearFailures();
        host::CloseDocuments();
        host::SetPluginPath(Filename(OVRIN_TEST_PLUGIN_DIR));
        fs::remove_all(folder);
    }

    // An example scene with one object named name.
    void Write(const std::string& file, const std::string& name) {
        // The name is spliced into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        std::ofstream(folder / "Examples" / file)
            << R"({"objects": [{"type": "null", "name": ")" + name + R"("}]})";
    }
    // Dereferences the lookup unchecked: the id must have been registered by SetUpTestSuite.
    static CommandData* Command(Int32 id) { return host::FindPlugin(id)->command.get(); }
    // The command puts its entries in a container at id 0 of the sub-menu. If the command
    // declines, the failure is recorded and an empty container comes back.
    static BaseContainer Menu() {
        BaseContainer submenu;
        EXPECT_TRUE(Command(ID_OVRINEXAMPLES)->GetSubContainer(nullptr, submenu));
        return submenu.GetContainer(0);
    }
    std::string Examples(const std::string& file) const {
        return (folder / "Examples" / file).string();
    }

    fs::path folder;
};

TEST_F(HelpCommands, TheSubMenuListsTheExamplesAndPickingOneOpensItAsTheActiveDocument) {
    for (int build = 0; build < 2; ++build) { // building it again lists the same entries
        SCOPED_TRACE(build);
        const BaseContainer menu = Menu();
        // Three entries: the title at id 1, then one per example from 1000 up in name order, so
        // A.json is 1000 and B.json is 1001.
        EXPECT_EQ(menu.GetCount(), 3);
        EXPECT_EQ(menu.GetString(1), String("Examples"));
        EXPECT_EQ(menu.GetString(1000), String("A.json&i1041520"));
        EXPECT_EQ(menu.GetString(1001), String("B.json&i1041520"));
    }
    BaseDocument* before = GetActiveDocument();
    // Id 1001 is B.json, so the document opened must hold "Beta", become active and be the only
    // open one.
    EXPECT_TRUE(Command(ID_OVRINEXAMPLES)->ExecuteSubID(before, 1001));
    const std::vector<BaseDocument*> open = host::OpenDocuments();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(GetActiveDocument(), open[0]);
    ASSERT_NE(open[0]->GetFirstObject(), nullptr);
    EXPECT_EQ(open[0]->GetFirstObject()->GetName(), String("Beta"));
    // Exactly one event is added for the opened document.
    EXPECT_EQ(host::RecordedEvents().eventAdds, 1);

    // An id the menu does not have does nothing.
    EXPECT_TRUE(Command(ID_OVRINEXAMPLES)->ExecuteSubID(nullptr, 1002));
    // Id 1002 is past the last entry: the call still reports success, and the open count stays at
    // one.
    EXPECT_EQ(host::OpenDocuments().size(), 1u);
}

TEST_F(HelpCommands, AnExampleDeletedSinceTheMenuWasBuiltIsAnErrorLineAndNothingOpens) {
    // Builds the menu so 1001 maps to B.json, then deletes the file before it is picked.
    Menu();
    fs::remove(Examples("B.json"));
    host::ConsoleCapture console;
    // A failed load returns false and prints one line that carries the full path.
    EXPECT_FALSE(Command(ID_OVRINEXAMPLES)->ExecuteSubID(nullptr, 1001));
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0],
              "--- Ovrin360Cam: Error loading example [" + Examples("B.json") + "]");
    EXPECT_TRUE(host::OpenDocuments().empty());
    EXPECT_EQ(host::RecordedEvents().eventAdds, 0);
}

TEST_F(HelpCommands, NoFolderGivesOnlyTheTitleAndNoBrowserTheNoExamplesEntry) {
    // With no Examples folder there is nothing to browse, so the menu holds only the title.
    fs::remove_all(folder / "Examples");
    BaseContainer menu = Menu();
    EXPECT_EQ(menu.GetCount(), 1);
    EXPECT_EQ(menu.GetString(1), String("Examples"));

    fs::create_directories(folder / "Examples");
    Write("A.json", "Alpha");
    host::FailObjectAllocation(1); // the folder browser
    menu = Menu();
    EXPECT_EQ(menu.GetCount(), 2);
    EXPECT_EQ(menu.GetString(9999), String("No Examples found"));
    // The placeholder entry at 9999 is accepted but opens nothing.
    EXPECT_TRUE(Command(ID_OVRINEXAMPLES)->ExecuteSubID(nullptr, 9999));
    EXPECT_TRUE(host::OpenDocuments().empty());
}

TEST_F(HelpCommands, TheManualOpensFromThePluginFolderAndTheExamplesCommandItselfDoesNothing) {
    // The manual path is the plug-in folder joined with Manual.pdf, and it is handed to the
    // platform rather than loaded as a document.
    EXPECT_TRUE(Command(ID_OVRINMANUAL)->Execute(nullptr));
    const std::vector<std::string> opened = platform_probe::openedDocuments();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (folder / "Manual.pdf").string());

    // Running the examples command itself returns true without opening anything; only sub-ids open
    // examples.
    EXPECT_TRUE(Command(ID_OVRINEXAMPLES)->Execute(nullptr));
    EXPECT_TRUE(host::OpenDocuments().empty());
}

} // namespace
