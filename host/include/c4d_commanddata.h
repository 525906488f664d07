// CommandData: the plug-in's side of a menu command. The host keeps one object per registered
// command and runs it when the user picks the command (or a script calls it by id).
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_string.h"
#include "ge_types.h"

class BaseBitmap;
class BaseDocument;

class CommandData {
public:
    virtual ~CommandData() = default;

    // The command itself, on the active document. True on success.
    virtual Bool Execute(BaseDocument* doc) {
        (void)doc;
        return true;
    }
    // A command with a sub-menu: fills submenu (its entries under id 0) and runs one entry.
    virtual Bool GetSubContainer(BaseDocument* doc, BaseContainer& submenu) {
        (void)doc;
        (void)submenu;
        return false;
    }
    virtual Bool ExecuteSubID(BaseDocument* doc, Int32 subid) {
        (void)doc;
        (void)subid;
        return false;
    }
};

// Registers dat under id with its menu name, flags, icon (the host takes its own copy; null for
// none) and help text. The host owns dat from this call on, also when the registration fails;
// a null dat fails.
Bool RegisterCommandPlugin(Int32 id, const String& str, Int32 info, BaseBitmap* icon,
                           const String& help, CommandData* dat);
