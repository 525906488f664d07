// The two help commands: one opens the user manual ("Manual.pdf" in the plug-in's folder), the
// other is a sub-menu of the example scenes in the plug-in's "Examples" folder that opens the
// picked one as a new document.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_commanddata.h"
#include "c4d_filename.h"

#include <map>

class OvrinManualCommand : public CommandData {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinExamplesCommand : public CommandData {
public:
    Bool Execute(BaseDocument* doc) override;
    Bool GetSubContainer(BaseDocument* doc, BaseContainer& submenu) override;
    Bool ExecuteSubID(BaseDocument* doc, Int32 id) override;

    // Menu entry id to the example's full path, as the sub-menu was last built.
    std::map<Int32, Filename> examples;
};

Bool RegisterOvrinManualCommand();
Bool RegisterOvrinExamplesCommand();
