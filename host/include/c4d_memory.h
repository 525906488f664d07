// Allocation of the plug-in's own objects through the host, which answers null instead of
// throwing when it cannot allocate.
#pragma once

#include "ge_types.h"

#include <new>

namespace host {
// True when the host refuses the next object allocation (tests make it so).
Bool RefuseObjectAllocation();
} // namespace host

// A new value-initialised T, or null.
template <typename T> T* NewObjClear() {
    if (host::RefuseObjectAllocation())
        return nullptr;
    return new (std::nothrow) T();
}
