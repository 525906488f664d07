// General host services: the plug-in's folders, opening web pages, message boxes and
// questions, running host commands, and asking the host to update and redraw after a change.
#pragma once

#include "c4d_filename.h"
#include "c4d_string.h"

class BaseDraw;

// The folder the running plug-in module was loaded from (empty before one is loaded).
Filename GeGetPluginPath();
// Its resource folder: GeGetPluginPath() + "res".
Filename GeGetPluginResourcePath();

// Opens a web page or local document in the system's viewer. True when it was handed over.
Bool GeOpenHTML(const String& url);

enum EVENT : Int32 {
    EVENT_NONE = 0,
};

// Tells the host that the document changed; it updates its views after the current command.
void EventAdd(EVENT flags = EVENT_NONE);

// Redraws the views now; bd null means every view.
Bool DrawViews(Int32 flags, BaseDraw* bd = nullptr);

// Host commands CallCommand knows by id.
enum : Int32 {
    COMMAND_RENDER_SETTINGS = 12161, // opens the active render settings
};

// Runs a host command, as if the user picked it.
void CallCommand(Int32 id, Int32 subid = 0);

// GeOutString's buttons (one of the first group) and icon (one of the second), or-ed.
enum GEMB : Int32 {
    GEMB_OK = 0,
    GEMB_OKCANCEL = 1,
    GEMB_ABORTRETRYIGNORE = 2,
    GEMB_YESNOCANCEL = 3,
    GEMB_YESNO = 4,
    GEMB_RETRYCANCEL = 5,
    GEMB_ICONSTOP = 0x10,
    GEMB_ICONQUESTION = 0x20,
    GEMB_ICONEXCLAMATION = 0x30,
    GEMB_ICONASTERISK = 0x40,
};

// The button the user chose.
enum GEMB_R : Int32 {
    GEMB_R_UNDEFINED = 0,
    GEMB_R_OK = 1,
    GEMB_R_CANCEL = 2,
    GEMB_R_ABORT = 3,
    GEMB_R_RETRY = 4,
    GEMB_R_IGNORE = 5,
    GEMB_R_YES = 6,
    GEMB_R_NO = 7,
};

// Shows str in a message box with the buttons of flags and waits for the user's answer.
GEMB_R GeOutString(const String& str, Int32 flags);
