// The host's dialogs on the command line: a message box prints its text on standard error; a
// question takes the answer given by --yes or --no, else is asked on a terminal, else is
// answered No. Opening the render settings or a web page is told on standard error.
#pragma once

#include "host_events.h"

namespace app {

enum class GivenAnswer { None, Yes, No };

class ConsoleDialogs final : public host::UserInterface {
public:
    // Installs itself as the host's user interface for its lifetime.
    explicit ConsoleDialogs(GivenAnswer answer);
    ~ConsoleDialogs() override;
    ConsoleDialogs(const ConsoleDialogs&) = delete;
    ConsoleDialogs& operator=(const ConsoleDialogs&) = delete;

    Int32 ShowMessage(const String& text, Int32 flags) override;
    void ShowRenderSettings(BaseDocument* doc) override;
    void OpenUrl(const String& url) override;

private:
    GivenAnswer answer_;
    host::UserInterface* previous_;
};

} // namespace app
