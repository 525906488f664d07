/*
 * Maps the --edition text to an Edition, and opens a session in three steps: it picks the plug-in
 * folder, chooses the edition's module file in it, then loads and starts that module. Any failure
 * sets error and returns null.
 */
#include "plugin_session.h"

#include "document_list.h"
#include "scene/scene_file.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

std::optional<Edition> ParseEdition(const std::string& text) {
    if (text == "r18")
        return Edition::R18;
    if (text == "r20")
        return Edition::R20;
    return std::nullopt;
}

namespace {

std::string pluginFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("OVRIN360_PLUGINS"); env && *env)
        return env;
    std::error_code ec;
    // On Linux /proc/self/exe links to the running executable, so /opt/x/bin/ovrin360 gives
    // /opt/x/plugins/Ovrin360Cam. On error, exe is empty and the result is the relative path
    // plugins/Ovrin360Cam.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "plugins" / "Ovrin360Cam").string();
}

} // namespace

std::unique_ptr<PluginSession> PluginSession::Open(Edition edition, CliError& error) {
    auto session = std::unique_ptr<PluginSession>(new PluginSession());
    // Documents the plug-in opens (an example scene) are scene files.
    host::SetDocumentLoader(host::LoadSceneFile);
    session->folder_ = pluginFolder();
    const std::string file = edition == Edition::R18 ? "Ovrin360Cam.so" : "ovrin360camr20.so";
    const std::string path = (fs::path(session->folder_) / file).string();
    std::string why;
    session->module_ = host::PluginModule::Open(path, why);
    // A module that loads but fails Start is refused too, and why holds the reason from whichever
    // step failed.
    if (!session->module_ || !session->module_->Start(why)) {
        error = {why, exitRenderFailed};
        return nullptr;
    }
    return session;
}

} // namespace app
