// Libraries the host reads images through (the PNG library under OpenImageIO, for one) write
// warnings and errors straight to standard error. While a LibraryNoise lives, whatever is written
// to the process's standard error goes into it instead, and the host folds it into its own one
// error line; the console's GePrint lines still reach standard error. Host-internal.
#pragma once

#include <string>

namespace host {

class LibraryNoise {
public:
    LibraryNoise();
    ~LibraryNoise(); // standard error is restored; what was caught and not taken is dropped
    LibraryNoise(const LibraryNoise&) = delete;
    LibraryNoise& operator=(const LibraryNoise&) = delete;

    // Restores standard error and returns what was written to it, as one line: each line
    // trimmed, joined by "; ".
    std::string Take();

private:
    int saved_ = -1; // the real standard error while caught
    int file_ = -1;  // where the noise goes
};

} // namespace host
