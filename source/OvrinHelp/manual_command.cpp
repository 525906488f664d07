#include "OvrinHelp.h"

#include "c4d_general.h"
#include "document_opener.h"

Bool OvrinManualCommand::Execute(BaseDocument* doc) {
    (void)doc;
    const Filename manual = GeGetPluginPath() + Filename("Manual.pdf");
    // A missing manual is the system viewer's matter.
    OpenWithDefaultApplication(manual.GetString().GetCString(), "");
    return true;
}
