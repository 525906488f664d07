// Parameters in scene files and on the command line: keys name a parameter by its symbol in the
// node's description or by number; values are JSON, typed by the description where it has the
// parameter and by their own form otherwise. Links name their target by its scene path.
// Host-internal.
#pragma once

#include "c4d_description.h"
#include "c4d_gedata.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

class BaseDocument;
class BaseList2D;

namespace host {

struct ParamRef {
    Int32 id = 0;
    Int32 dtype = DTYPE_NONE;                  // DTYPE_NONE: not described, typed by the value
    const Description::Entry* entry = nullptr; // null when not described
    std::string key;                           // as the file or user wrote it
};

// path as given, or resolved against baseDir when it is relative and baseDir is not empty.
Filename ResolveFileName(const std::string& path, const std::string& baseDir);

// The parameter key names in d: its symbol, or its number (which need not be described).
// False with error 'unknown parameter "KEY"' or 'parameter number "KEY" is out of range'.
bool ResolveParameter(const Description* d, const std::string& key, ParamRef& out,
                      std::string& error);

// The description scene files use for a node: its resource or the host's own; null for none.
const Description* SceneDescription(const BaseList2D* node);

// Scene paths name a document's nodes where a scene file holds them: "shaders[0]", "render[1]",
// "render[1].videoPosts[0]", "objects[2]", "objects[2].children[0].tags[1]".
using ScenePathVisitor = std::function<void(const BaseList2D* node, const std::string& path)>;
void ForEachScenePath(const BaseDocument* doc, const ScenePathVisitor& visit);
// The node at path in doc; null when there is none.
BaseList2D* FindScenePath(const BaseDocument* doc, const std::string& path);

// A link whose target is set once every node of a file being read exists.
struct PendingLink {
    BaseList2D* node = nullptr;
    ParamRef ref;
    std::string target; // scene path
    bool edit = false;  // see ParameterWrite
};

// How SetParameterFromJson writes a value.
struct ParameterWrite {
    // Relative file names resolve against it (a scene file's folder; the current folder for
    // the command line).
    std::string baseDir;
    // True: through the node's SetParameter, so it reacts as to a person's change (--set).
    // False: straight into its container, as stored state (a file being read).
    bool edit = false;
    // Null: a link's target is found now in the node's document. Otherwise links wait here for
    // SetPendingLink, so a file may link to a node it holds further on.
    std::vector<PendingLink>* laterLinks = nullptr;
};

// Writes node's parameter key from value: the one conversion, and the one set of errors, of
// scene files and --set. False with error 'unknown parameter "KEY"', 'parameter "KEY" must be
// ..., not ...', 'parameter "KEY" links to "PATH", which does not exist' or a number outside
// the description's range (CheckParameterRange); nothing is written then. An edit of a plug-in's
// node refuses a number its description does not list.
bool SetParameterFromJson(BaseList2D* node, const std::string& key, const nlohmann::json& value,
                          const ParameterWrite& how, std::string& error);
// The same from text: JSON, or else a bare word taken as text or the symbol of a choice (UTF-8
// only: 'parameter "KEY" is given text that is not UTF-8').
bool SetParameterFromText(BaseList2D* node, const std::string& key, const std::string& text,
                          const ParameterWrite& how, std::string& error);
// Sets a waiting link to the node at its target path in doc; false with the error above.
bool SetPendingLink(const PendingLink& link, const BaseDocument* doc, std::string& error);

// Converts a stored value for writing. pathOf names a link's target (empty when the target is
// not part of what is written: the link is written empty). False with error for a value that
// has no written form.
bool ParameterToJson(const GeData& v, const ParamRef& p,
                     const std::function<std::string(const BaseList2D*)>& pathOf,
                     nlohmann::ordered_json& out, std::string& error);

// The key a parameter is written under: its symbol when described with one, else its number.
ParamRef ParameterForWriting(const Description* d, Int32 id);

} // namespace host
