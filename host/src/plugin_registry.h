// The host's record of registered plug-ins. Register* functions add to it; allocating a node of
// a registered type looks its entry up. Host-internal (the application lists it, tests query it).
#pragma once

#include "c4d_basebitmap.h"
#include "c4d_commanddata.h"
#include "c4d_nodedata.h"
#include "c4d_string.h"

#include <memory>
#include <vector>

namespace host {

enum class PluginKind { Tag, VideoPost, Command, CustomGui, Library };

struct PluginEntry {
    Int32 id = 0;
    PluginKind kind = PluginKind::Tag;
    String name;
    Int32 info = 0; // the registration flags, as given
    DataAllocator* alloc = nullptr;
    String description;               // the description resource's name
    std::unique_ptr<BaseBitmap> icon; // the registration's own copy, or null
    String iconFile;                  // the file the icon came from (an AutoBitmap's), or empty
    String help;                      // a command's help text
    Int32 disklevel = 0;
    Int32 priority = 0;
    std::unique_ptr<CommandData> command; // a command's object, owned by the host from then on
};

// Adds entry; false when its id is not positive or already registered.
Bool AddPlugin(PluginEntry entry);
// The entry registered under id, optionally only of one kind; null when there is none.
const PluginEntry* FindPlugin(Int32 id);
const PluginEntry* FindPlugin(Int32 id, PluginKind kind);
// Every entry in the order of registration.
std::vector<const PluginEntry*> ListPlugins();
// Forgets every registration and installed library (tests; the host itself never
// unregisters).
void ClearPlugins();

// Runs the command registered under id on the active document: its Execute, or for a sub-id
// other than 0 its ExecuteSubID. False when no command has that id or the command failed.
Bool RunCommand(Int32 id, Int32 subid = 0);

// The name of the file an AutoBitmap loaded bmp from; empty for other bitmaps.
String IconFileOf(const BaseBitmap* bmp);

// Test hooks, so the plug-in's failure paths can be run: the host refuses a chosen registration
// or allocation as it would when it runs out of memory or finds an id taken.
// The next registration under id fails.
void FailRegistration(Int32 id);
// Every allocation of a node of type (BaseObject::Alloc, BaseTag::Alloc) fails.
void FailAllocation(Int32 type);
// The nth NewObjClear from now (1: the next one) gives null.
void FailObjectAllocation(Int32 nth);
// Back to allocating and registering everything.
void ClearFailures();
// True (and the failure used up) when the registration of id is to fail.
Bool RegistrationRefused(Int32 id);
// True when nodes of type are not to be allocated.
Bool AllocationRefused(Int32 type);

} // namespace host
