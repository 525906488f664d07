/*
 * Turns JSON text into the caller's data, with every failure reduced to one error line naming the
 * source. ReadJsonFile checks the path and loads the bytes for ReadJsonText, which parses them and
 * then runs the caller's reader. The checked readers throw JsonProblem, which only ReadJsonText
 * catches. Each reader asks JsonMember for presence before testing the kind, so a missing key and
 * a wrong kind give different messages.
 */
#include "json_file.h"

#include "input_file.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace host {

using nlohmann::json;

// Signed and unsigned integers get the same words, and floats are just "a number", matching
// JsonNumber, which takes every number kind.
std::string JsonKind(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a true/false value";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "a whole number";
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

std::string JsonProblemLine(const std::string& file, const JsonProblem& p) {
    return (file.empty() ? "" : file + ": ") + (p.place.empty() ? "" : p.place + ": ") + p.what;
}

bool ReadJsonText(const std::string& text, const std::string& name, const JsonReader& read,
                  std::string& error) {
    json root;
    try {
        // Parsing and reading are caught apart: only a parse failure is rewritten from the
        // library's message, and only JsonProblem is caught from read, so any other exception read
        // throws reaches the caller.
        root = json::parse(text);
    } catch (const json::exception& e) {
        // The library's messages read "[json.exception.parse_error.101] parse error at line 3,
        // column 5: syntax error ..." or "[json.exception.out_of_range.406] number overflow
        // parsing '1e999'"; keep what follows "at " or the bracketed name.
        const std::string what = e.what();
        const size_t at = what.find(" at line ");
        const size_t bracket = what.find("] ");
        error = name + ": " +
                (at != std::string::npos        ? what.substr(at + 4)
                 : bracket != std::string::npos ? what.substr(bracket + 2)
                                                : what);
        return false;
    }
    try {
        read(root);
    } catch (const JsonProblem& p) {
        error = JsonProblemLine(name, p);
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::string& path, const JsonReader& read, std::string& error) {
    const std::string problem = InputFileProblem(path, maxJsonFileBytes);
    // A missing file is not reported as "no such file"; it falls through to the "cannot read the
    // file" line below, while the other problems keep their own words.
    if (!problem.empty() && problem != "no such file") {
        error = path + ": " + problem;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // problem is empty or "no such file" here; a file that exists but will not open, such as one
    // without read permission, gets the same line.
    if (!problem.empty() || !in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ReadJsonText(text.str(), path, read, error);
}

std::string JsonIndexed(const std::string& place, const char* list, size_t i) {
    // Example: place "objects[0]", list "tags" and i 1 give "objects[0].tags[1]"; an empty place
    // gives "tags[1]".
    return (place.empty() ? "" : place + ".") + list + "[" + std::to_string(i) + "]";
}

namespace {

[[noreturn]] void wrongKind(const std::string& place, const char* key, const char* expected,
                            const json& v) {
    throw JsonProblem{place, Quoted(key) + " must be " + expected + ", not " + JsonKind(v)};
}

} // namespace

const json& JsonMember(const json& obj, const char* key, const std::string& place) {
    if (!obj.contains(key))
        throw JsonProblem{place, "missing " + Quoted(key)};
    return obj.at(key);
}

const json& JsonObject(const json& v, const std::string& place, const std::string& what) {
    if (!v.is_object())
        throw JsonProblem{place, what + " must be an object, not " + JsonKind(v)};
    return v;
}

void JsonOnlyKeys(const json& obj, const std::string& place,
                  std::initializer_list<const char*> keys) {
    // Keys are checked in the object's own order and the first unknown one throws, so a read
    // reports one unknown key at a time.
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw JsonProblem{place, "unknown key " + Quoted(key)};
    }
}

const json& JsonList(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    if (!v.is_array())
        wrongKind(place, key, "a list", v);
    return v;
}

std::string JsonString(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    if (!v.is_string())
        wrongKind(place, key, "a string", v);
    return v.get<std::string>();
}

Float JsonNumber(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    if (!v.is_number())
        wrongKind(place, key, "a number", v);
    return v.get<Float>();
}

bool JsonBool(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    if (!v.is_boolean())
        wrongKind(place, key, "true or false", v);
    return v.get<bool>();
}

Int32 JsonInt32(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    // is_number_integer also holds for unsigned numbers, so the range check below still has to
    // refuse large unsigned values; a float such as 2.0 is refused here as not whole.
    if (!v.is_number_integer())
        wrongKind(place, key, "a whole number", v);
    if (!InInt32Range(v))
        throw JsonProblem{place, Quoted(key) + " is out of the Int32 range"};
    return Int32(v.get<Int64>());
}

Vector JsonVector(const json& obj, const char* key, const std::string& place) {
    const json& v = JsonMember(obj, key, place);
    if (!IsJsonVector(v))
        wrongKind(place, key, "a vector [x, y, z]", v);
    return JsonToVector(v);
}

bool InInt32Range(const json& v) {
    // Compared in the number's own kind: a huge unsigned number read as Int64 would wrap.
    if (v.is_number_unsigned())
        return v.get<UInt64>() <= UInt64(INT32_MAX);
    return v.is_number_integer() && v.get<Int64>() >= INT32_MIN && v.get<Int64>() <= INT32_MAX;
}

bool IsJsonVector(const json& v) {
    return v.is_array() && v.size() == 3 &&
           std::all_of(v.begin(), v.end(), [](const json& c) { return c.is_number(); });
}

Vector JsonToVector(const json& v) {
    // Each component may be any number kind, so [1, 2.5, 3] is read as three Floats.
    return {v[0].get<Float>(), v[1].get<Float>(), v[2].get<Float>()};
}

nlohmann::ordered_json VectorToJson(const Vector& v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

} // namespace host
