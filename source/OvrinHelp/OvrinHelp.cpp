/*
 * Two help commands. The first opens Manual.pdf from the plug-in folder with the system's default
 * application. The second builds a sub-menu of the plug-in's Examples folder and loads the chosen
 * file as a new active document. GetSubContainer refills the examples map each time it builds the
 * menu, and ExecuteSubID resolves a chosen id only through that map. Both commands take their menu
 * name and help text from one string-table entry.
 */
#include "OvrinHelp.h"

#include "c4d_autobitmap.h"
#include "c4d_basedocument.h"
#include "c4d_documents.h"
#include "c4d_general.h"
#include "c4d_memory.h"
#include "c4d_resource.h"
#include "document_opener.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_plugin_ids.h"

namespace {

// Example entries count up from here, one id per file, in the browser's order.
constexpr Int32 firstExampleEntry = 1000;
// This id is never put in examples, so choosing the placeholder does nothing.
constexpr Int32 noExamplesEntry = 9999;
constexpr Int32 menuTitle = 1;

} // namespace

Bool OvrinManualCommand::Execute(BaseDocument* doc) {
    (void)doc;
    const Filename manual = GeGetPluginPath() + Filename("/Manual.pdf");
    // Whether a viewer came up is the operating system's matter.
    OpenWithDefaultApplication(manual.GetString().GetCString(), "");
    // True whether or not a viewer opened.
    return true;
}

Bool OvrinExamplesCommand::Execute(BaseDocument* doc) {
    (void)doc;
    OvrinPrintfNull("Execute"); // the work is the sub-menu's
    return true;
}

Bool OvrinExamplesCommand::GetSubContainer(BaseDocument* doc, BaseContainer& submenu) {
    (void)doc;
    BaseContainer menu;
    menu.SetString(menuTitle, "Examples");
    const Filename folder = GeGetPluginPath() + Filename("/Examples");
    // Cleared first, so ids from an earlier menu build cannot point at old files.
    examples.clear();
    BrowseFiles* browser = BrowseFiles::Alloc();
    if (!browser) {
        menu.SetString(noExamplesEntry, "No Examples found");
    } else {
        browser->Init(folder, 0);
        // Every entry of the folder, in the browser's order; the marker shows this command's
        // icon beside each.
        for (Int32 id = firstExampleEntry; browser->GetNext(); ++id) {
            const Filename file = browser->GetFilename();
            const String name = file.GetString();
            // A file named "Dome.c4d" shows as "Dome.c4d&i" followed by ID_OVRINEXAMPLES.
            menu.SetString(id, name + "&i" + String::IntToString(ID_OVRINEXAMPLES));
            examples[id] = folder + file;
        }
    }
    submenu.InsData(0, GeData(DA_CONTAINER, ContainerData(menu)));
    BrowseFiles::Free(browser);
    return true;
}

Bool OvrinExamplesCommand::ExecuteSubID(BaseDocument* doc, Int32 id) {
    (void)doc;
    const auto it = examples.find(id);
    // An id the last build did not map returns true and loads nothing.
    if (it == examples.end())
        return true;
    BaseDocument* loaded =
        LoadDocument(it->second, SCENEFILTER(SCENEFILTER_OBJECTS | SCENEFILTER_MATERIALS), nullptr);
    if (!loaded) {
        OvrinPrintf("Error loading example [%s]", it->second.GetString().GetCString());
        return false;
    }
    InsertBaseDocument(loaded);
    SetActiveDocument(loaded);
    EventAdd();
    return true;
}

namespace {

// A help command's registration: its name and help text are one string-table entry.
template <typename Command> Bool registerHelpCommand(Int32 id, Int32 text, const char* icon) {
    const String name = GeLoadString(text);
    const AutoBitmap bitmap(icon);
    // The same string serves as both name and help text.
    return RegisterCommandPlugin(id, name, 0, bitmap, GeLoadString(text), NewObjClear<Command>());
}

} // namespace

Bool RegisterOvrinManualCommand() {
    return registerHelpCommand<OvrinManualCommand>(ID_OVRINMANUAL, IDS_OVRINMANUAL, "help.tif");
}

Bool RegisterOvrinExamplesCommand() {
    return registerHelpCommand<OvrinExamplesCommand>(ID_OVRINEXAMPLES, IDS_OVRINEXAMPLES,
                                                     "c4dapp.tif");
}
