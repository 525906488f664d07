// The plug-in started as the host starts it, linked in rather than loaded: its resources from
// the build's plug-in folder, then PluginStart on an empty registry.
#pragma once

#include "c4d_general.h"
#include "c4d_plugin.h"
#include "c4d_resource.h"
#include "host_events.h"
#include "plugin_registry.h"

#include <gtest/gtest.h>

inline void StartPluginLinkedIn() {
    host::ClearPlugins();
    host::SetPluginPath(Filename(OVRIN_TEST_PLUGIN_DIR));
    ASSERT_TRUE(g_resource.Init());
    ASSERT_TRUE(PluginStart());
}
