// The two help commands: one opens the user manual beside the plug-in, the other is a sub-menu
// of the example scenes in the plug-in's Examples folder that opens the one picked.
#pragma once

#include "c4d_commanddata.h"
#include "c4d_filename.h"

#include <map>

class OvrinManualCommand : public CommandData {
public:
    // Opens Manual.pdf from the plug-in's folder with the system's viewer; always true.
    Bool Execute(BaseDocument* doc) override;
};

class OvrinExamplesCommand : public CommandData {
public:
    // The work is the sub-menu's; true.
    Bool Execute(BaseDocument* doc) override;
    // The sub-menu under id 0 of submenu: its title, then one entry per file of the Examples
    // folder (ids from 1000, in the folder browser's order); always true.
    Bool GetSubContainer(BaseDocument* doc, BaseContainer& submenu) override;
    // Opens the example of entry id as a new, active document. True when it opened or id is no
    // entry; false, with a console line naming the file, when it cannot be loaded.
    Bool ExecuteSubID(BaseDocument* doc, Int32 id) override;

    std::map<Int32, Filename> examples; // the last sub-menu's entries: id → full path
};
