// Key frames in scene files: "tracks" on objects, tags and video posts. A track animates one
// value of its node (an object's "position", "rotation" or "scale", or any numeric parameter by
// its key) through keys, frame → value, interpolated linearly or smoothly between them and held
// before the first key and after the last. Read with the scene, written back with it, and run
// by the document for every point in time it is evaluated at. Host-internal.
#pragma once

#include "c4d_baselink.h"
#include "document_animation.h"
#include "json_file.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class BaseList2D;

namespace host {

enum class TrackInterpolation { Linear, Smooth };

struct TrackKey {
    double frame = 0;
    double value[3] = {0, 0, 0}; // the first `width` numbers count
};

struct Track {
    BaseLink node;
    std::string key; // "position", "rotation", "scale" (objects) or a parameter
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    int width = 1;              // 1: a number; 3: a vector
    bool whole = false;         // a whole-number parameter (a cycle): held from key to key
    std::vector<TrackKey> keys; // at least one, frames strictly increasing
};

// The track's value at frame (fractions allowed) into out[0 .. width). Before the first key
// and after the last, the end key's value. A whole-number track holds each key's value until
// the next key. Between keys a and b, with t = (frame − a)/(b − a):
//   linear  a + (b − a)·t
//   smooth  the cubic Hermite curve through the keys whose slope at each key is that of the
//           line through its two neighbours (Catmull–Rom for uneven spacing), zero at the first
//           and last key, at a key where the move turns and beside a flat segment, and at most
//           three times either neighbouring segment's slope: a move eases in and out, passes
//           every key without a kink and, between two keys, never leaves their range.
void TrackValueAt(const Track& track, double frame, double* out);

class SceneTracks : public DocumentAnimation {
public:
    bool Animate(BaseDocument& doc, const BaseTime& time, std::string& error) const override;

    // Reads node's "tracks" member (tracks: the JSON object under it) found at place; throws
    // JsonProblem naming the track, the key or the value. Every key's value is checked here (a
    // parameter's written once, a placement's against its bounds), so a bad value fails the
    // read; the node keeps the first key's.
    void Read(BaseList2D* node, const nlohmann::json& tracks, const std::string& place);
    // node's tracks as the file writes them (an empty object when it has none).
    nlohmann::ordered_json Write(const BaseList2D* node) const;

    bool Empty() const { return tracks_.empty(); }
    const std::vector<Track>& Tracks() const { return tracks_; }

private:
    std::vector<Track> tracks_;
};

} // namespace host
