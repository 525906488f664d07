// The image reading path of every picture the host loads (environments, bitmaps, shaders): any
// file either reads or gives one error line. The first byte picks the file's extension, so each
// image library gets its turn; images are capped at 2^20 pixels to keep each run small.
#include "fuzz_host.h"

#include "image_file.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const char* const extensions[] = {".png", ".exr", ".tif", ".jpg", ".hdr", ".ppm"};
    const std::string path = fuzz::WriteTemporary(data + 1, size - 1, extensions[data[0] % 6]);
    host::ImagePixels pixels;
    std::string error;
    if (!host::ReadImageFile(path, pixels, error, size_t(1) << 20) &&
        (error.empty() || error.find('\n') != std::string::npos))
        __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
