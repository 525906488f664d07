// Description resources and string tables: any file either parses or gives one error line.
#include "fuzz_host.h"

#include "resources.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteTemporary(data, size, ".json");
    Description description;
    std::map<Int32, String> strings;
    std::string error;
    for (const bool ok : {host::ReadDescriptionFile(path, description, error),
                          host::ReadStringTable(path, strings, error)}) {
        if (!ok && (error.empty() || error.find('\n') != std::string::npos))
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
