/*
 * Answers the host's dialogs from the command line. The constructor installs the object as the
 * host's user interface and keeps the one it replaced. The destructor puts that one back, so
 * nested instances restore correctly only when destroyed in reverse order of creation. ShowMessage
 * turns the dialog's button flags into a yes/no pair of result codes. It then answers from the
 * given answer, else from a terminal prompt, else with no; a message with no question is printed
 * and answered OK.
 */
#include "console_dialogs.h"

#include "c4d_basedocument.h"
#include "c4d_general.h"
#include "c4d_renderdata.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace app {

namespace {

// The yes answer and the no answer of a dialog's buttons; a dialog with OK only asks nothing.
struct Choice {
    Int32 yes, no;
};
// Only the low four bits of flags select the button set. Abort-retry-ignore counts Retry as yes
// and Abort as no. It returns false for an OK-only or unknown set and leaves choice untouched.
bool questionChoice(Int32 flags, Choice& choice) {
    switch (flags & 0xf) {
    case GEMB_YESNO:
    case GEMB_YESNOCANCEL:
        choice = {GEMB_R_YES, GEMB_R_NO};
        return true;
    case GEMB_OKCANCEL:
        choice = {GEMB_R_OK, GEMB_R_CANCEL};
        return true;
    case GEMB_RETRYCANCEL:
        choice = {GEMB_R_RETRY, GEMB_R_CANCEL};
        return true;
    case GEMB_ABORTRETRYIGNORE:
        choice = {GEMB_R_RETRY, GEMB_R_ABORT};
        return true;
    default:
        return false;
    }
}

// A prompt needs both: standard input to read the reply and standard error to show the question.
bool onTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

} // namespace

ConsoleDialogs::ConsoleDialogs(GivenAnswer answer)
    : answer_(answer), previous_(host::SetUserInterface(this)) {}

ConsoleDialogs::~ConsoleDialogs() {
    host::SetUserInterface(previous_);
}

Int32 ConsoleDialogs::ShowMessage(const String& text, Int32 flags) {
    Choice choice;
    if (!questionChoice(flags, choice)) {
        std::fprintf(stderr, "%s\n", text.GetCString());
        return GEMB_R_OK;
    }
    if (answer_ != GivenAnswer::None) {
        const bool yes = answer_ == GivenAnswer::Yes;
        std::fprintf(stderr, "%s\n(answered %s by %s)\n", text.GetCString(), yes ? "yes" : "no",
                     yes ? "--yes" : "--no");
        return yes ? choice.yes : choice.no;
    }
    // Without a terminal, as in a pipe or a script, nobody can reply, so the question is declined
    // instead of waiting on input.
    if (!onTerminal()) {
        std::fprintf(stderr, "%s\n(answered no: give --yes to accept)\n", text.GetCString());
        return choice.no;
    }
    std::fprintf(stderr, "%s [y/N] ", text.GetCString());
    std::fflush(stderr);
    std::string line;
    // End of input counts as no.
    if (!std::getline(std::cin, line))
        return choice.no;
    // Any reply other than y, Y or yes is no, an empty line included, which matches the [y/N]
    // default shown.
    return line == "y" || line == "Y" || line == "yes" ? choice.yes : choice.no;
}

void ConsoleDialogs::ShowRenderSettings(BaseDocument* doc) {
    // A null document and a document without active render settings both print none.
    const RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
    if (!rd) {
        std::fprintf(stderr, "render settings: none\n");
        return;
    }
    const BaseContainer& bc = *rd->GetDataInstance();
    std::fprintf(stderr, "render settings \"%s\": %g x %g, stereoscopic %s\n",
                 rd->GetName().GetCString(), bc.GetFloat(RENDERDATA_WIDTH),
                 bc.GetFloat(RENDERDATA_HEIGHT), bc.GetBool(RENDERDATA_STEREO) ? "on" : "off");
}

void ConsoleDialogs::OpenUrl(const String& url) {
    std::fprintf(stderr, "open %s\n", url.GetCString());
}

} // namespace app
