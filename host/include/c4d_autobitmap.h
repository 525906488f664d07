// AutoBitmap: an icon loaded by file name from the running plug-in's resource folder, freed when
// it goes out of scope. Registrations take their own copy, so it is released right after them.
#pragma once

#include "c4d_string.h"

class BaseBitmap;

class AutoBitmap {
public:
    // scale 1.0: the picture as the file holds it. A missing file gives an empty bitmap.
    explicit AutoBitmap(const String& name, Float scale = 1.0);
    ~AutoBitmap();
    AutoBitmap(const AutoBitmap&) = delete;
    AutoBitmap& operator=(const AutoBitmap&) = delete;

    operator BaseBitmap*() const { return bmp_; }

private:
    BaseBitmap* bmp_;
};
