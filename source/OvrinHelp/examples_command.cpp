/*
 * Builds the Examples sub-menu from the files in the plug-in's Examples folder and opens the one
 * the user picks. GetSubContainer rebuilds the examples map on every call, so ExecuteSubID can
 * only open an id that the most recent menu handed out. Execute does no work beyond a log line.
 */
#include "OvrinHelp.h"

#include "c4d_basedocument.h"
#include "c4d_file.h"
#include "c4d_general.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_plugin_ids.h"

namespace {

// Ids inside the sub-menu container: 1 holds the title, entries count up from 1000, and 9999 is
// the placeholder entry shown when the file browser cannot be allocated.
constexpr Int32 menuTitle = 1;
constexpr Int32 firstEntry = 1000;
constexpr Int32 noExamples = 9999;

} // namespace

Bool OvrinExamplesCommand::Execute(BaseDocument* doc) {
    (void)doc;
    OvrinPrintfNull("Execute");
    return true;
}

Bool OvrinExamplesCommand::GetSubContainer(BaseDocument* doc, BaseContainer& submenu) {
    (void)doc;
    BaseContainer menu;
    menu.SetString(menuTitle, "Examples");
    const Filename folder = GeGetPluginPath() + Filename("Examples");
    // Cleared before browsing so that ids from an earlier menu never point at files that are no
    // longer listed.
    examples.clear();
    BrowseFiles* browser = BrowseFiles::Alloc();
    if (!browser) {
        menu.SetString(noExamples, "No Examples found");
    } else {
        browser->Init(folder, 0);
        // Ids follow the browse order: the first file found gets 1000, the third gets 1002.
        for (Int32 id = firstEntry; browser->GetNext(); ++id) {
            const Filename name = browser->GetFilename();
            // "&i" and a plug-in id: the menu shows that plug-in's icon beside the entry.
            menu.SetString(id, name.GetString() + "&i" + String::IntToString(ID_OVRINEXAMPLES));
            examples[id] = folder + name;
        }
    }
    submenu.InsData(0, GeData(menu));
    BrowseFiles::Free(browser);
    return true;
}

Bool OvrinExamplesCommand::ExecuteSubID(BaseDocument* doc, Int32 id) {
    (void)doc;
    // An id missing from the map, such as the title or the placeholder, is ignored and still
    // reported as handled.
    const auto it = examples.find(id);
    if (it == examples.end())
        return true;
    BaseDocument* example =
        LoadDocument(it->second, SCENEFILTER_OBJECTS | SCENEFILTER_MATERIALS, nullptr, nullptr);
    if (!example) {
        OvrinPrintf("Error loading example [%s]", it->second.GetString().GetCString());
        return false;
    }
    InsertBaseDocument(example);
    SetActiveDocument(example);
    EventAdd();
    return true;
}
