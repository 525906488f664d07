/*
 * Records the host's side effects so tests can read them: events() counts EventAdd calls and
 * redraws, and it lists commands, opened URLs and messages. RecordedEvents reads the record and
 * ResetEvents wipes it. When a UserInterface is installed, render settings, URLs and messages are
 * also passed on to it; without one, message boxes get a fixed answer from UnansweredDialog.
 * CallCommand first looks for the host's own commands in hostCommands and gives other ids to the
 * plug-in registry. Also answers the plug-in path, loads its resource folder and looks up resource
 * strings.
 */
#include "c4d_general.h"

#include "c4d_basedocument.h"
#include "c4d_console.h"
#include "c4d_resource.h"
#include "host_events.h"
#include "plugin_registry.h"
#include "resources.h"

namespace {

Filename& pluginPath() {
    static Filename path;
    return path;
}

host::Events& events() {
    static host::Events e;
    return e;
}

host::UserInterface*& userInterface() {
    static host::UserInterface* ui = nullptr;
    return ui;
}

void showRenderSettings(Int32 subid) {
    (void)subid;
    // Counted even when no interface is installed.
    ++events().renderSettingsShown;
    if (host::UserInterface* ui = userInterface())
        ui->ShowRenderSettings(GetActiveDocument());
}

// The host's own commands by id.
struct HostCommand {
    Int32 id;
    void (*run)(Int32 subid);
};
// Searched in order by CallCommand; an id found here never reaches RunCommand.
constexpr HostCommand hostCommands[] = {
    {COMMAND_RENDER_SETTINGS, showRenderSettings},
};

} // namespace

namespace host {

void SetPluginPath(const Filename& path) {
    pluginPath() = path;
}

const Events& RecordedEvents() {
    return events();
}

void ResetEvents() {
    events() = Events();
}

UserInterface* SetUserInterface(UserInterface* ui) {
    UserInterface* previous = userInterface();
    userInterface() = ui;
    // The previous interface is returned so a caller can put it back.
    return previous;
}

Int32 UnansweredDialog(Int32 flags) {
    // Only the low four bits choose the button set. The answer is the declining or cancelling
    // button where the set has one, for example GEMB_YESNOCANCEL gives NO, and OK otherwise.
    switch (flags & 0xf) {
    case GEMB_YESNO:
    case GEMB_YESNOCANCEL:
        return GEMB_R_NO;
    case GEMB_OKCANCEL:
    case GEMB_RETRYCANCEL:
        return GEMB_R_CANCEL;
    case GEMB_ABORTRETRYIGNORE:
        return GEMB_R_ABORT;
    default:
        return GEMB_R_OK;
    }
}

} // namespace host

Filename GeGetPluginPath() {
    return pluginPath();
}

Filename GeGetPluginResourcePath() {
    // Content() is false when no plug-in path was set, and then no "res" folder is formed.
    return GeGetPluginPath().Content() ? GeGetPluginPath() + Filename("res") : Filename();
}

Bool GeOpenHTML(const String& url) {
    // An empty URL is refused and not recorded.
    if (url.IsEmpty())
        return false;
    events().openedUrls.push_back(url);
    if (host::UserInterface* ui = userInterface())
        ui->OpenUrl(url);
    return true;
}

void EventAdd(EVENT flags) {
    (void)flags;
    ++events().eventAdds;
}

Bool DrawViews(Int32 flags, BaseDraw* bd) {
    (void)bd;
    ++events().redraws;
    events().redrawFlags.push_back(flags);
    return true;
}

void CallCommand(Int32 id, Int32 subid) {
    events().commands.emplace_back(id, subid);
    for (const HostCommand& c : hostCommands) {
        if (c.id == id) {
            c.run(subid);
            return;
        }
    }
    host::RunCommand(id, subid); // a command a plug-in registered runs on the active document
}

GEMB_R GeOutString(const String& str, Int32 flags) {
    host::UserInterface* ui = userInterface();
    // The same answer is recorded and returned, so a test can check what the caller saw.
    const Int32 answer = ui ? ui->ShowMessage(str, flags) : host::UnansweredDialog(flags);
    events().messages.push_back({str, flags, answer});
    return GEMB_R(answer);
}

// ---- Resources ----------------------------------------------------------------------------

GeResource g_resource;

Bool GeResource::Init() {
    return Init(GeGetPluginResourcePath());
}

Bool GeResource::Init(const Filename& path) {
    std::string error;
    // The result is kept in loaded_, and on failure the reader's message is printed to the
    // console.
    loaded_ = host::LoadResourceFolder(path.GetString().GetStdString(), error);
    if (!loaded_)
        GePrint(String(error));
    return loaded_;
}

String GeLoadString(Int32 id) {
    // An unknown id gives an empty String.
    const String* s = host::FindResourceString(id);
    return s ? *s : String();
}
