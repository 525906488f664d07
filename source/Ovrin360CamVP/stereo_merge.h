// Sizes of the stereo merge's work space.
#pragma once

#include "ge_types.h"

#include <cstddef>

// The row buffer of a merge: one row of width RGB float triples for each of passCount images,
// counted without 32-bit overflow. False when the inputs are not positive or the count cannot
// be addressed; the merge treats that like a failed allocation.
Bool MergeRowFloats(Int32 passCount, Int32 width, std::size_t& floats);
