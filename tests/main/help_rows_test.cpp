// The last three rows of the registration table: the XY pad with its function library, then the
// manual and examples commands.
#include "c4d_customgui.h"
#include "c4d_general.h"
#include "c4d_plugin.h"
#include "host_events.h"
#include "plugin_registry.h"

#include <gtest/gtest.h>

namespace {

// Empties the host registry, points plugin loading at the test plugin directory and sends the
// system-init message, so each test starts from a bare host before PluginStart runs.
void StartFresh() {
    host::ClearPlugins();
    host::SetPluginPath(Filename(OVRIN_TEST_PLUGIN_DIR));
    ASSERT_TRUE(PluginMessage(C4DPL_INIT_SYS, nullptr));
}

TEST(HelpRows, ThePadAndTheHelpCommandsCloseTheTable) {
    StartFresh();
    ASSERT_TRUE(PluginStart());
    const auto list = host::ListPlugins();
    ASSERT_GE(list.size(), 3u);
    // The three entries are read by position from the end, so this holds only while the pad and
    // the two help commands are the last rows registered; the size check keeps list.size() - 3 in
    // range.
    const host::PluginEntry* pad = list[list.size() - 3];
    const host::PluginEntry* manual = list[list.size() - 2];
    const host::PluginEntry* examples = list[list.size() - 1];
    EXPECT_EQ(pad->id, 1036905);
    EXPECT_EQ(pad->kind, host::PluginKind::CustomGui);
    EXPECT_EQ(pad->name, String("XY Pad"));
    EXPECT_EQ(pad->info, 2);
    struct Row {
        const host::PluginEntry* entry;
        Int32 id;
        const char* text;
        const char* icon;
    };
    // The two help commands share one layout, so both are checked by one loop over their expected
    // id, string and icon file.
    for (const Row& r : {Row{manual, 1041519, "Ovrin360Cam Manual", "help.tif"},
                         Row{examples, 1041520, "Ovrin360Cam Examples", "c4dapp.tif"}}) {
        EXPECT_EQ(r.entry->id, r.id);
        EXPECT_EQ(r.entry->kind, host::PluginKind::Command);
        EXPECT_EQ(r.entry->name, String(r.text));
        EXPECT_EQ(r.entry->help, String(r.text)); // one string entry gives both
        EXPECT_EQ(r.entry->info, 0);
        EXPECT_EQ(r.entry->iconFile, String(r.icon));
        EXPECT_NE(r.entry->command, nullptr);
    }
}

TEST(HelpRows, APadLibraryThatCannotBeInstalledStopsBeforeTheHelpCommands) {
    StartFresh();
    // Static, so the address handed to InstallLibrary stays valid after the test body returns.
    static C4DLibrary taken{}; // another library already holds the pad's id
    ASSERT_TRUE(InstallLibrary(1036905, &taken, 1, Int32(sizeof(taken))));
    // With the pad's id already held, installing the pad's library fails and the start reports
    // false.
    EXPECT_FALSE(PluginStart());
    EXPECT_NE(host::FindPlugin(1033675), nullptr); // the rows before stay registered
    EXPECT_NE(host::FindPlugin(1035138), nullptr);
    // Neither the pad nor either of the two help commands after it is registered.
    EXPECT_EQ(host::FindPlugin(1036905), nullptr);
    EXPECT_EQ(host::FindPlugin(1041519), nullptr);
    EXPECT_EQ(host::FindPlugin(1041520), nullptr);
    // Leaves the registry empty for the tests that follow.
    host::ClearPlugins();
}

} // namespace
