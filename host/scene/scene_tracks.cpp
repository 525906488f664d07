#include "scene_tracks.h"

#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "scene_limits.h"
#include "scene_params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace host {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The object transform tracks: name, how a value is set, and the bounds a key keeps to.
struct TransformTrack {
    const char* name;
    void (*set)(BaseObject& op, const Vector& v);
    VectorBounds bounds;
};
constexpr TransformTrack transformTracks[] = {
    {"position", [](BaseObject& op, const Vector& v) { op.SetRelPos(v); }, positionBounds},
    {"rotation", [](BaseObject& op, const Vector& v) { op.SetRelRot(v); }, rotationBounds},
    {"scale", [](BaseObject& op, const Vector& v) { op.SetRelScale(v); }, scaleBounds},
};

const TransformTrack* findTransform(const std::string& key) {
    for (const TransformTrack& t : transformTracks)
        if (key == t.name)
            return &t;
    return nullptr;
}

// A key's frame: its name as a number ("24", "12.5", "-3").
double frameOf(const std::string& name, const std::string& place) {
    char* end = nullptr;
    const double frame = name.empty() ? NAN : std::strtod(name.c_str(), &end);
    if (!std::isfinite(frame) || !end || *end != '\0')
        throw JsonProblem{place, "key " + Quoted(name) + " is not a frame number"};
    return frame;
}

std::string frameName(double frame) {
    if (frame == std::floor(frame) && std::fabs(frame) < 1e15)
        return std::to_string((long long)frame);
    return json(frame).dump();
}

// One value of the track: a number, or a list of three numbers for a vector.
int readValue(const json& v, double* out, const std::string& frame, const std::string& place) {
    if (v.is_number()) {
        out[0] = v.get<double>();
        return 1;
    }
    if (IsJsonVector(v)) {
        const Vector vec = JsonToVector(v);
        out[0] = vec.x, out[1] = vec.y, out[2] = vec.z;
        return 3;
    }
    throw JsonProblem{place, "key " + Quoted(frame) +
                                 " must be a number or a list of three numbers, not " +
                                 JsonKind(v)};
}

json valueJson(const Track& track, const double* value) {
    // A whole number for a whole-number parameter; a fraction stays one, to be refused.
    if (track.whole && track.width == 1 && value[0] == std::floor(value[0]) &&
        std::fabs(value[0]) < 1e15)
        return (long long)value[0];
    if (track.width == 1)
        return value[0];
    return json::array({value[0], value[1], value[2]});
}

// Writes value into the node: a transform of an object, else the parameter of the track's key
// (straight into the container, as stored state).
bool setValue(const Track& track, BaseList2D& node, const double* value, std::string& error) {
    if (const TransformTrack* t = findTransform(track.key)) {
        auto* op = dynamic_cast<BaseObject*>(&node);
        if (op)
            t->set(*op, Vector(value[0], value[1], value[2]));
        return true;
    }
    return SetParameterFromJson(&node, track.key, valueJson(track, value), {"", false, nullptr},
                                error);
}

// The smooth curve's slope (per frame) at key j, component c: that of the line through its
// neighbours, flat at the first and the last key, at a turn and beside a flat segment, and at most
// three times either neighbouring segment's slope, so the curve runs monotone between two keys
// and never leaves their range.
double smoothSlope(const std::vector<TrackKey>& k, size_t j, int c) {
    if (j == 0 || j + 1 == k.size())
        return 0.0;
    const double before = (k[j].value[c] - k[j - 1].value[c]) / (k[j].frame - k[j - 1].frame);
    const double after = (k[j + 1].value[c] - k[j].value[c]) / (k[j + 1].frame - k[j].frame);
    if (!(before * after > 0))
        return 0.0;
    const double slope =
        (k[j + 1].value[c] - k[j - 1].value[c]) / (k[j + 1].frame - k[j - 1].frame);
    const double most = 3 * std::min(std::fabs(before), std::fabs(after));
    return std::clamp(slope, -most, most);
}

} // namespace

void TrackValueAt(const Track& track, double frame, double* out) {
    const std::vector<TrackKey>& k = track.keys;
    const int w = track.width;
    if (k.empty()) {
        std::fill(out, out + w, 0.0);
        return;
    }
    if (!(frame > k.front().frame) || k.size() == 1) { // NaN holds the first key too
        std::copy(k.front().value, k.front().value + w, out);
        return;
    }
    if (frame >= k.back().frame) {
        std::copy(k.back().value, k.back().value + w, out);
        return;
    }
    // The segment [i, i + 1] holding frame.
    const size_t i =
        size_t(std::upper_bound(k.begin(), k.end(), frame,
                                [](double f, const TrackKey& key) { return f < key.frame; }) -
               k.begin()) -
        1;
    const TrackKey &a = k[i], &b = k[i + 1];
    if (track.whole) {
        std::copy(a.value, a.value + w, out);
        return;
    }
    const double h = b.frame - a.frame, t = (frame - a.frame) / h;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2,
                 h11 = t3 - t2;
    for (int c = 0; c < w; ++c) {
        const double va = a.value[c], vb = b.value[c];
        const double v = track.interpolation == TrackInterpolation::Linear
                             ? va + (vb - va) * t
                             : h00 * va + h10 * h * smoothSlope(k, i, c) + h01 * vb +
                                   h11 * h * smoothSlope(k, i + 1, c);
        // The curve keeps between the keys; the clamp only takes back rounding.
        out[c] = std::clamp(v, std::min(va, vb), std::max(va, vb));
    }
}

bool SceneTracks::Animate(BaseDocument& doc, const BaseTime& time, std::string& error) const {
    const double frame = time.Get() * double(doc.GetFps());
    for (const Track& track : tracks_) {
        BaseList2D* node = track.node.ForceGetLink();
        if (!node)
            continue; // the node was deleted
        double value[3];
        TrackValueAt(track, frame, value);
        std::string why;
        if (!setValue(track, *node, value, why)) {
            error = "the track " + Quoted(track.key) + " of " +
                    Quoted(node->GetName().GetStdString()) + " at frame " + frameName(frame) +
                    ": " + why;
            return false;
        }
    }
    return true;
}

void SceneTracks::Read(BaseList2D* node, const json& tracks, const std::string& place) {
    const std::string at = place.empty() ? "tracks" : place + ".tracks";
    JsonObject(tracks, at, "\"tracks\"");
    const bool isObject = dynamic_cast<BaseObject*>(node) != nullptr;
    for (const auto& [name, body] : tracks.items()) {
        const std::string trackPlace = at + "." + name;
        JsonObject(body, trackPlace, "a track");
        JsonOnlyKeys(body, trackPlace, {"interpolation", "keys"});
        Track track;
        track.node.SetLink(node);
        track.key = name;
        if (body.contains("interpolation")) {
            const std::string how = JsonString(body, "interpolation", trackPlace);
            if (how != "linear" && how != "smooth")
                throw JsonProblem{trackPlace, "\"interpolation\" must be \"linear\" or "
                                              "\"smooth\", not " +
                                                  Quoted(how)};
            track.interpolation =
                how == "smooth" ? TrackInterpolation::Smooth : TrackInterpolation::Linear;
        }
        const json& keys = JsonObject(JsonMember(body, "keys", trackPlace), trackPlace, "\"keys\"");
        if (keys.empty())
            throw JsonProblem{trackPlace, "\"keys\" holds no key"};
        const TransformTrack* transform = findTransform(name);
        if (transform && !isObject)
            throw JsonProblem{trackPlace, "only objects have a " + Quoted(name)};
        // A track of a parameter names one the node has.
        ParamRef ref;
        std::string error;
        if (!transform && !ResolveParameter(SceneDescription(node), name, ref, error))
            throw JsonProblem{trackPlace, error};
        track.whole = !transform && ref.dtype == DTYPE_LONG;
        for (const auto& [frame, value] : keys.items()) {
            TrackKey key;
            key.frame = frameOf(frame, trackPlace);
            const int width = readValue(value, key.value, frame, trackPlace);
            const std::string keyName = "key " + Quoted(frame);
            if (transform && width != 3)
                throw JsonProblem{trackPlace,
                                  keyName + ": " + Quoted(name) + " takes a list of three numbers"};
            if (!track.keys.empty() && width != track.width)
                throw JsonProblem{trackPlace,
                                  keyName + " is not of the same kind as the first key"};
            track.width = width;
            // Each key is written once, so a value the node does not take is refused here, not
            // in the middle of a render. Values between keys lie between theirs.
            const bool taken =
                transform
                    ? CheckVectorBounds(name, Vector(key.value[0], key.value[1], key.value[2]),
                                        transform->bounds, error)
                    : setValue(track, *node, key.value, error);
            if (!taken)
                throw JsonProblem{trackPlace, keyName + ": " + error};
            track.keys.push_back(key);
        }
        std::sort(track.keys.begin(), track.keys.end(),
                  [](const TrackKey& a, const TrackKey& b) { return a.frame < b.frame; });
        for (size_t i = 1; i < track.keys.size(); ++i) {
            const TrackKey &a = track.keys[i - 1], &b = track.keys[i];
            if (b.frame == a.frame)
                throw JsonProblem{trackPlace, "two keys at frame " + frameName(b.frame)};
            // Sizes keep away from 0, so neighbouring keys cannot differ in sign: the values
            // between them would pass through 0.
            if (transform && transform->bounds.lowest > 0)
                for (int c = 0; c < 3; ++c)
                    if ((a.value[c] < 0) != (b.value[c] < 0))
                        throw JsonProblem{trackPlace, "keys " + Quoted(frameName(a.frame)) +
                                                          " and " + Quoted(frameName(b.frame)) +
                                                          " differ in the sign of " + "xyz"[c] +
                                                          ", so " + Quoted(name) +
                                                          " would pass through 0 between them"};
        }
        // The node shows the first key until the document is evaluated.
        if (!setValue(track, *node, track.keys.front().value, error))
            throw JsonProblem{trackPlace, error};
        tracks_.push_back(std::move(track));
    }
}

ordered_json SceneTracks::Write(const BaseList2D* node) const {
    ordered_json out = ordered_json::object();
    for (const Track& track : tracks_) {
        if (track.node.ForceGetLink() != node)
            continue;
        ordered_json keys = ordered_json::object();
        for (const TrackKey& k : track.keys)
            keys[frameName(k.frame)] = valueJson(track, k.value);
        out[track.key] = {{"interpolation",
                           track.interpolation == TrackInterpolation::Smooth ? "smooth" : "linear"},
                          {"keys", std::move(keys)}};
    }
    return out;
}

} // namespace host
