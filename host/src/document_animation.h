// A document's animation: what sets its animated values for a point in time. Scene files give
// it as key-frame tracks (host/scene/scene_tracks.h); the document runs it when it is evaluated
// with animation (BaseDocument::ExecutePasses). Host-internal.
#pragma once

#include "c4d_basetime.h"

#include <string>

class BaseDocument;

namespace host {

class DocumentAnimation {
public:
    virtual ~DocumentAnimation() = default;
    // Sets every animated value of doc to its value at time. False with one sentence in error
    // naming the node and the value that could not be set.
    virtual bool Animate(BaseDocument& doc, const BaseTime& time, std::string& error) const = 0;
};

} // namespace host
