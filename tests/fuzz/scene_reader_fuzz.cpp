// Scene files: any text either loads into a document, which then writes out again, or gives one
// error line; nothing crashes, leaks or reads out of bounds.
#include "fuzz_host.h"

#include "c4d_basedocument.h"
#include "c4d_console.h"
#include "scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartHost();
    host::ConsoleCapture quiet;
    std::string error;
    BaseDocument* doc = host::ReadScene(fuzz::Text(data, size), "fuzz.json", "", error);
    if (!doc) {
        if (error.empty() || error.find('\n') != std::string::npos)
            __builtin_trap(); // a failure must say why, in one line
        return 0;
    }
    std::string text;
    host::WriteScene(doc, text, error);
    BaseDocument::Free(doc);
    return 0;
}
