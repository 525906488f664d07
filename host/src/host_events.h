// What the plug-in asked of the host's user interface: recorded so tests and the application
// can see it, and handed to the application's user interface where one is installed.
// Host-internal.
#pragma once

#include "c4d_filename.h"
#include "c4d_string.h"

#include <utility>
#include <vector>

class BaseDocument;

namespace host {

// The folder GeGetPluginPath reports; the module loader sets it.
void SetPluginPath(const Filename& path);

struct ShownMessage {
    String text;
    Int32 flags = 0;  // GEMB_*
    Int32 answer = 0; // GEMB_R_*
};

struct Events {
    Int32 eventAdds = 0;
    Int32 redraws = 0;
    std::vector<Int32> redrawFlags; // the flags of each DrawViews
    std::vector<String> openedUrls;
    std::vector<std::pair<Int32, Int32>> commands; // id, sub-id
    std::vector<ShownMessage> messages;            // message boxes and questions
    Int32 renderSettingsShown = 0;
};

// The record since the last ResetEvents.
const Events& RecordedEvents();
void ResetEvents();

// The application's side of the host's dialogs. Without one installed, a question is answered
// No (Cancel where there is no No), a message box OK, and nothing is shown.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Shows text with the buttons and icon of flags (GEMB_*); the button chosen (GEMB_R_*).
    virtual Int32 ShowMessage(const String& text, Int32 flags) = 0;
    // The render settings of doc (null: no document) are opened for editing.
    virtual void ShowRenderSettings(BaseDocument* doc) { (void)doc; }
    // A web page or document is handed to the system's viewer.
    virtual void OpenUrl(const String& url) { (void)url; }
};

// Installs ui (not owned; null: none) and returns the one it replaces.
UserInterface* SetUserInterface(UserInterface* ui);

// The answer of a dialog no one is asked: No where it offers No, else Cancel, else OK.
Int32 UnansweredDialog(Int32 flags);

} // namespace host
