// The host's one kit for reading JSON documents (resources, scene files, --set values): parsing
// with errors that name the file and the line, checked member readers, and the error line of a
// problem found at a place in the document. Host-internal.
#pragma once

#include "ge_vector.h"
#include "quoted.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>

namespace host {

// The JSON type of v in words ("a number", "a string", ...), for error messages.
std::string JsonKind(const nlohmann::json& v);

// A problem at a place in a JSON document ("objects[0].tags[1]"; empty: the top level). The
// readers below throw it; every file reader catches it at its own edge and returns the error
// line, so it never crosses a function a caller outside the reader sees.
struct JsonProblem {
    std::string place;
    std::string what;
};

// "file: place: what", leaving out an empty file or place.
std::string JsonProblemLine(const std::string& file, const JsonProblem& p);

// Reads one JSON document: read gets the parsed value and throws JsonProblem at the first thing
// wrong. False with error set to one line: "name: line L, column C: what is wrong" for text
// that is not JSON, else JsonProblemLine(name, problem).
using JsonReader = std::function<void(const nlohmann::json&)>;
bool ReadJsonText(const std::string& text, const std::string& name, const JsonReader& read,
                  std::string& error);
// The same for the file at path (named by path), or "path: cannot read the file" (also "path:
// is a directory", "path: is not a regular file", "path: is larger than 64 MB").
bool ReadJsonFile(const std::string& path, const JsonReader& read, std::string& error);

// The place of element i of list under place: "place.list[i]", or "list[i]" at the top.
std::string JsonIndexed(const std::string& place, const char* list, size_t i);

// Checked readers. Each throws JsonProblem at place: "missing \"key\"" when obj lacks key, or
// "\"key\" must be ..., not KIND" when the value is of another kind.
const nlohmann::json& JsonMember(const nlohmann::json& obj, const char* key,
                                 const std::string& place);
// v itself as an object; what names it in the error ("WHAT must be an object, not KIND").
const nlohmann::json& JsonObject(const nlohmann::json& v, const std::string& place,
                                 const std::string& what);
// Throws "unknown key \"KEY\"" for a key of obj that is not in keys.
void JsonOnlyKeys(const nlohmann::json& obj, const std::string& place,
                  std::initializer_list<const char*> keys);
const nlohmann::json& JsonList(const nlohmann::json& obj, const char* key,
                               const std::string& place);
std::string JsonString(const nlohmann::json& obj, const char* key, const std::string& place);
Float JsonNumber(const nlohmann::json& obj, const char* key, const std::string& place);
bool JsonBool(const nlohmann::json& obj, const char* key, const std::string& place);
Int32 JsonInt32(const nlohmann::json& obj, const char* key, const std::string& place);
Vector JsonVector(const nlohmann::json& obj, const char* key, const std::string& place);

// A whole number that fits an Int32.
bool InInt32Range(const nlohmann::json& v);

// Vectors as JSON: a list of three numbers.
bool IsJsonVector(const nlohmann::json& v);
Vector JsonToVector(const nlohmann::json& v); // v must pass IsJsonVector
nlohmann::ordered_json VectorToJson(const Vector& v);

} // namespace host
