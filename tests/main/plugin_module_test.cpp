/*
 * Loads the two built plugin editions as shared objects through host::PluginModule and checks what
 * their start leaves in the host: the ordered registration table, each row's name, flags, icon and
 * help text, and the console line printed on start. Injected failures from host::FailRegistration
 * and host::FailObjectAllocation show that the first failing row ends the start while earlier rows
 * stay registered. Every start clears the registry first, because both editions register the same
 * ids, and injected failures are cleared after each case. Further checks use dlopen for the
 * exported symbols, and open a missing file or a library without c4d_main to see the error text.
 */
#include "c4d_console.h"
#include "c4d_plugin.h"
#include "plugin_module.h"
#include "plugin_registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace {

// Supplied at compile time; the edition file names below begin with a slash and are appended to
// it.
const std::string pluginDir = OVRIN_TEST_PLUGIN_DIR;

TEST(PluginModule, BothEditionsLoadStartAndRegister) {
    for (const char* file : {"/Ovrin360Cam.so", "/ovrin360camr20.so"}) {
        SCOPED_TRACE(file);
        host::ClearPlugins(); // one edition per host: both register the same ids
        std::string error;
        auto module = host::PluginModule::Open(pluginDir + file, error);
        ASSERT_NE(module, nullptr) << error;
        // Created right before Start, so Lines() holds what the start printed, with the ready
        // message first.
        host::ConsoleCapture console;
        ASSERT_TRUE(module->Start(error)) << error;
        EXPECT_EQ(module->Priority(), -1000000);
        ASSERT_FALSE(console.Lines().empty());
        EXPECT_EQ(console.Lines().front(), "--- Ovrin360Cam: Version 2.1 (003) is ready!");
        const host::PluginEntry* vp = host::FindPlugin(1033675, host::PluginKind::VideoPost);
        ASSERT_NE(vp, nullptr);
        EXPECT_EQ(vp->info, 32);
        EXPECT_EQ(vp->description, String("Ovrin360Cam"));
        const host::PluginEntry* tag = host::FindPlugin(1035138, host::PluginKind::Tag);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->info, 9);
        EXPECT_EQ(tag->description, String("OvrinTag"));
        EXPECT_NE(tag->icon, nullptr);
        // An arbitrary message id, with 12345 passed as the data pointer, must get 0 back.
        EXPECT_EQ(module->Call(C4DPL_MESSAGE, reinterpret_cast<void*>(std::intptr_t(12345))), 0);
    }
}

// The registration table as the host should hold it after start-up, in order.
struct Row {
    Int32 id;
    host::PluginKind kind;
    const char* name; // the string table's entry
    Int32 info;
    const char* iconFile; // "" for none
};
// Expected order: render effect, six camera commands, tag, XY pad, then the two help commands. The
// failure test indexes this table, so reordering it changes which prefix each injected failure
// must leave behind.
const Row rows[] = {
    {1033675, host::PluginKind::VideoPost, "Ovrin360Cam", 32, ""},
    {1036701, host::PluginKind::Command, "Ovrin Fulldome Camera", 0, "ovrintag_fish.tif"},
    {1035136, host::PluginKind::Command, "Ovrin Fisheye Camera", 0, "ovrintag_fish.tif"},
    {1035137, host::PluginKind::Command, "Ovrin Panorama Camera", 0, "ovrintag_pano.tif"},
    {1036297, host::PluginKind::Command, "Ovrin Cylindrical Camera", 0, "ovrintag_cylindrical.tif"},
    {1036110, host::PluginKind::Command, "Ovrin Cubemap Camera", 0, "ovrintag_skybox.tif"},
    {1036687, host::PluginKind::Command, "Ovrin Little Planet Camera", 0, "ovrintag_fish.tif"},
    {1035138, host::PluginKind::Tag, "Ovrin Tag", 9, "ovrintag.tif"},
    {1036905, host::PluginKind::CustomGui, "XY Pad", 2, ""},
    {1041519, host::PluginKind::Command, "Ovrin360Cam Manual", 0, "help.tif"},
    {1041520, host::PluginKind::Command, "Ovrin360Cam Examples", 0, "c4dapp.tif"},
};
constexpr int rowCount = int(std::size(rows));

const char* const editions[] = {"/Ovrin360Cam.so", "/ovrin360camr20.so"};

// Starts the edition's module on an empty registry; whether it started.
bool startModule(const char* file, std::vector<std::string>* console = nullptr) {
    host::ClearPlugins();
    std::string error;
    auto module = host::PluginModule::Open(pluginDir + file, error);
    EXPECT_NE(module, nullptr) << error;
    if (!module)
        return false;
    host::ConsoleCapture capture;
    const bool started = module->Start(error);
    // The lines are copied out before capture goes out of scope at the return.
    if (console)
        *console = capture.Lines();
    return started;
}

std::vector<Int32> registeredIds() {
    std::vector<Int32> ids;
    for (const host::PluginEntry* e : host::ListPlugins())
        ids.push_back(e->id);
    return ids;
}

// The ids of the first n rows, in table order; firstIds(0) is empty, which is what a start whose
// first row fails must leave.
std::vector<Int32> firstIds(int n) {
    std::vector<Int32> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(rows[i].id);
    return ids;
}

TEST(Registration, TheRegistryHoldsEveryRowInOrderWithItsNameFlagsIconAndHelp) {
    for (const char* file : editions) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(startModule(file));
        const std::vector<const host::PluginEntry*> entries = host::ListPlugins();
        ASSERT_EQ(int(entries.size()), rowCount);
        for (int i = 0; i < rowCount; ++i) {
            const Row& r = rows[i];
            const host::PluginEntry& e = *entries[i];
            SCOPED_TRACE(r.name);
            EXPECT_EQ(e.id, r.id);
            EXPECT_EQ(e.kind, r.kind);
            EXPECT_EQ(e.name, String(r.name));
            EXPECT_EQ(e.info, r.info);
            EXPECT_EQ(e.iconFile, String(r.iconFile));
            // An icon is loaded and non-empty exactly when the row names an icon file; rows
            // without an icon file give "".
            EXPECT_EQ(e.icon != nullptr && !e.icon->IsEmpty(), *r.iconFile != 0);
            if (r.kind == host::PluginKind::Command) {
                EXPECT_EQ(e.help, String(r.name)); // the name's string is the help text too
                EXPECT_NE(e.command, nullptr);
            }
        }
    }
    host::ClearPlugins();
}

TEST(Registration, TheFirstFailingRowStopsTheRestAndKeepsWhatWasRegistered) {
    for (const char* file : editions) {
        // Each row fails in turn. With failing = 3, for example, the render effect, fulldome and
        // fisheye commands stay registered, the start returns false, and nothing after them is
        // registered.
        for (int failing = 0; failing < rowCount; ++failing) {
            SCOPED_TRACE(testing::Message() << file << ", row " << failing + 1 << " fails");
            host::FailRegistration(rows[failing].id);
            std::vector<std::string> console;
            EXPECT_FALSE(startModule(file, &console));
            EXPECT_EQ(registeredIds(), firstIds(failing));
            // Only the render effect's registration speaks.
            ASSERT_EQ(console.size(), 1u);
            // Only a failure of row 0, the render effect, changes the message; any later failure
            // still prints the ready line, because it was already printed when the render effect
            // registered.
            EXPECT_EQ(console[0], failing == 0
                                      ? "--- Ovrin360Cam: Version 2.1 (003) failed to load!"
                                      : "--- Ovrin360Cam: Version 2.1 (003) is ready!");
            // Cleared after each case so the next case fails only its own row; startModule clears
            // the registry itself.
            host::ClearFailures();
        }
    }
    host::ClearPlugins();
}

TEST(Registration, OnlyTheR20EditionFailsACommandThatCannotBeAllocated) {
    // The fisheye command is the second command object the module allocates.
    host::FailObjectAllocation(2);
    // With the second allocation failing, only the render effect and the fulldome command are
    // left; the fisheye command, row 2, and everything after it are missing.
    EXPECT_FALSE(startModule("/ovrin360camr20.so"));
    EXPECT_EQ(registeredIds(), firstIds(2));
    host::ClearFailures();
    // The R18 edition makes its commands with the language's own allocation.
    host::FailObjectAllocation(2);
    // The same injected failure does not touch this edition, and all 11 rows register.
    EXPECT_TRUE(startModule("/Ovrin360Cam.so"));
    EXPECT_EQ(registeredIds(), firstIds(rowCount));
    host::ClearFailures();
    host::ClearPlugins();
}

TEST(PluginModule, ExportsOnlyTheEntry) {
    // RTLD_LOCAL keeps the module's symbols out of the global namespace, so only direct dlsym
    // lookups on this handle can find them.
    void* handle = dlopen((pluginDir + "/Ovrin360Cam.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // Only the entry point must resolve; the mangled C++ names of internal functions must not.
    EXPECT_NE(dlsym(handle, "c4d_main"), nullptr);
    EXPECT_EQ(dlsym(handle, "_Z11PluginStartv"), nullptr);
    EXPECT_EQ(dlsym(handle, "_Z16texelToDome6Vec3IdEdb"), nullptr);
    dlclose(handle);
}

TEST(PluginModule, MissingFileOrEntryIsAnErrorNamingTheFile) {
    std::string error;
    EXPECT_EQ(host::PluginModule::Open(pluginDir + "/nope.so", error), nullptr);
    EXPECT_NE(error.find("nope.so"), std::string::npos) << error;
    error.clear();
    // A library without c4d_main.
    EXPECT_EQ(host::PluginModule::Open("libm.so.6", error), nullptr);
    EXPECT_NE(error.find("no c4d_main"), std::string::npos) << error;
}

} // namespace
