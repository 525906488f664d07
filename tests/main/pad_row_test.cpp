// The XY pad's row of the registration table: its function library first, then the widget, after
// the tag; a library that cannot be installed stops the start there.
#include "c4d_customgui.h"
#include "c4d_general.h"
#include "c4d_plugin.h"
#include "custom_guis.h"
#include "host_events.h"
#include "plugin_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void StartFresh() {
    host::ClearPlugins();
    host::SetPluginPath(Filename(OVRIN_TEST_PLUGIN_DIR));
    ASSERT_TRUE(PluginMessage(C4DPL_INIT_SYS, nullptr));
}

// The place of id in the registration order; -1 when it is not registered.
int Place(Int32 id) {
    const auto list = host::ListPlugins();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const host::PluginEntry* e) { return e->id == id; });
    return it == list.end() ? -1 : int(it - list.begin());
}

TEST(PadRow, TheWidgetIsRegisteredAfterTheTagWithItsLibrary) {
    StartFresh();
    ASSERT_TRUE(PluginStart());
    const host::PluginEntry* pad = host::FindPlugin(1036905, host::PluginKind::CustomGui);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->name, String("XY Pad"));
    EXPECT_EQ(pad->info, 2);
    EXPECT_GT(Place(1036905), Place(1035138));
    const C4DLibrary* lib = host::FindLibrary(1036905, 1000);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->size, 520);
    host::ClearPlugins();
}

TEST(PadRow, ALibraryThatCannotBeInstalledStopsTheStartThere) {
    StartFresh();
    static C4DLibrary taken{}; // another library already holds the pad's id
    ASSERT_TRUE(InstallLibrary(1036905, &taken, 1, Int32(sizeof(taken))));
    EXPECT_FALSE(PluginStart());
    EXPECT_NE(host::FindPlugin(1033675), nullptr); // the rows before stay registered
    EXPECT_NE(host::FindPlugin(1035138), nullptr);
    EXPECT_EQ(host::FindPlugin(1036905), nullptr);
    // Nothing after the pad's row: the help commands are not registered.
    EXPECT_EQ(host::FindPlugin(1041519), nullptr);
    EXPECT_EQ(host::FindPlugin(1041520), nullptr);
    host::ClearPlugins();
}

} // namespace
