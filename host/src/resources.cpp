/*
 * Loads plug-in resources from JSON into one process-wide store: string tables map numeric ids to
 * text, and each description file becomes a Description named after the file. DescriptionParser
 * walks the nested "entries" lists depth-first, gives each entry its group's id as parent, and
 * checks ids and symbols for uniqueness across the whole file. LoadResourceFolder first parses a
 * folder's files into locals and merges them into the store only when all have parsed, recording
 * the outcome as the store's last error.
 */
#include "resources.h"

#include "json_file.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace host {
namespace {

using nlohmann::json;

struct Loaded {
    std::map<Int32, String> strings;
    std::map<std::string, Description> descriptions;
    // The message of the last folder load, or empty after a successful one.
    std::string lastError;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

struct TypeName {
    const char* name;
    Int32 dtype;
};

// The names the "type" key accepts and their data types. DescriptionTypeName reads the table
// backwards, taking the first row with a matching type.
constexpr TypeName typeNames[] = {
    {"group", DTYPE_GROUP},
    {"separator", DTYPE_SEPARATOR},
    {"text", DTYPE_STATICTEXT},
    {"button", DTYPE_BUTTON},
    {"bitmapbutton", CUSTOMDATATYPE_BITMAPBUTTON},
    {"bool", DTYPE_BOOL},
    {"int", DTYPE_LONG},
    {"float", DTYPE_REAL},
    {"vector", DTYPE_VECTOR},
    {"matrix", DTYPE_MATRIX},
    {"string", DTYPE_STRING},
    {"filename", DTYPE_FILENAME},
    {"time", DTYPE_TIME},
    {"link", DTYPE_BASELISTLINK},
    {"priority", CUSTOMDATATYPE_PRIORITY},
};

struct UnitName {
    const char* name;
    Int32 unit;
};

constexpr UnitName unitNames[] = {{"float", DESC_UNIT_FLOAT},
                                  {"degree", DESC_UNIT_DEGREE},
                                  {"percent", DESC_UNIT_PERCENT},
                                  {"meter", DESC_UNIT_METER}};

struct DescriptionParser {
    std::vector<Description::Entry> entries;
    // Shared across the whole file, nested groups included, so an id or symbol repeated in any two
    // entries fails.
    std::set<Int32> ids;
    std::set<std::string> symbols;

    // The "entries" list of obj (the file or a group) at place.
    void ParseList(const json& obj, const std::string& place, Int32 parent) {
        const json& list = JsonList(obj, "entries", place);
        for (size_t i = 0; i < list.size(); ++i)
            ParseEntry(list[i], JsonIndexed(place, "entries", i), parent);
    }

    void ParseEntry(const json& e, const std::string& place, Int32 parent) {
        JsonObject(e, place, "an entry");
        // Any key outside this list fails the file, so a misspelt key is reported rather than
        // ignored.
        JsonOnlyKeys(e, place,
                     {"id", "symbol", "type", "name", "shortName", "hidden", "open", "min", "max",
                      "step", "unit", "cycle", "gui", "readOnly", "entries"});
        Description::Entry entry;
        const Int32 id = JsonInt32(e, "id", place);
        if (!ids.insert(id).second)
            throw JsonProblem{place, "id " + std::to_string(id) + " is used twice"};
        const std::string typeName = JsonString(e, "type", place);
        const auto type = std::find_if(std::begin(typeNames), std::end(typeNames),
                                       [&](const TypeName& t) { return typeName == t.name; });
        if (type == std::end(typeNames))
            throw JsonProblem{place, "unknown type " + Quoted(typeName)};
        entry.dtype = type->dtype;
        // The entry's id is a one-level DescID of its id and data type.
        entry.id = DescID(DescLevel(id, entry.dtype, 0));
        if (e.contains("symbol")) {
            entry.symbol = String(JsonString(e, "symbol", place));
            if (entry.symbol.IsEmpty())
                throw JsonProblem{place, "\"symbol\" is empty"};
            if (!symbols.insert(entry.symbol.GetStdString()).second)
                throw JsonProblem{place, "symbol " + Quoted(entry.symbol.GetStdString()) +
                                             " is used twice"};
        }
        BaseContainer& p = entry.properties;
        p.SetInt32(DESC_PARENTGROUP, parent);
        if (e.contains("name"))
            p.SetString(DESC_NAME, String(JsonString(e, "name", place)));
        if (e.contains("shortName"))
            p.SetString(DESC_SHORT_NAME, String(JsonString(e, "shortName", place)));
        if (e.contains("hidden"))
            p.SetBool(DESC_HIDE, JsonBool(e, "hidden", place));
        if (e.contains("readOnly"))
            p.SetBool(DESC_READONLY, JsonBool(e, "readOnly", place));
        if (e.contains("open")) {
            if (entry.dtype != DTYPE_GROUP)
                throw JsonProblem{place, "only a group can be \"open\""};
            // DESC_DEFAULT holds -1 for a group shown open and 0 for a closed one.
            p.SetInt32(DESC_DEFAULT, JsonBool(e, "open", place) ? -1 : 0);
        }
        if (e.contains("min"))
            p.SetFloat(DESC_MIN, JsonNumber(e, "min", place));
        if (e.contains("max"))
            p.SetFloat(DESC_MAX, JsonNumber(e, "max", place));
        if (e.contains("step"))
            p.SetFloat(DESC_STEP, JsonNumber(e, "step", place));
        if (e.contains("gui")) {
            // A widget by its resource symbol ("XYPAD") or by its plug-in id.
            if (e.at("gui").is_string())
                p.SetString(DESC_CUSTOMGUI, String(JsonString(e, "gui", place)));
            else
                p.SetInt32(DESC_CUSTOMGUI, JsonInt32(e, "gui", place));
        }
        if (e.contains("unit")) {
            const std::string u = JsonString(e, "unit", place);
            const auto unit = std::find_if(std::begin(unitNames), std::end(unitNames),
                                           [&](const UnitName& n) { return u == n.name; });
            if (unit == std::end(unitNames))
                throw JsonProblem{place, "unknown unit " + Quoted(u)};
            p.SetInt32(DESC_UNIT, unit->unit);
        }
        if (e.contains("cycle")) {
            if (entry.dtype != DTYPE_LONG)
                throw JsonProblem{place, "only an int can have a \"cycle\""};
            ParseCycle(e, place, entry);
        }
        // The entry is stored before its children, so a group comes ahead of its entries in the
        // list, and the children take its id as their parent.
        entries.push_back(std::move(entry));
        if (e.contains("entries")) {
            if (type->dtype != DTYPE_GROUP)
                throw JsonProblem{place, "only a group can have \"entries\""};
            ParseList(e, place, id);
        }
    }

    // The "cycle" list of the entry e at place.
    static void ParseCycle(const json& e, const std::string& place, Description::Entry& entry) {
        const json& list = JsonList(e, "cycle", place);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = place + ".cycle[" + std::to_string(i) + "]";
            const json& c = JsonObject(list[i], at, "a choice");
            Description::Cycle choice;
            choice.value = JsonInt32(c, "value", at);
            if (c.contains("name"))
                choice.label = String(JsonString(c, "name", at));
            if (c.contains("symbol"))
                choice.symbol = String(JsonString(c, "symbol", at));
            // Choices keep the order of the list; neither values nor labels are checked for
            // repeats.
            entry.cycle.push_back(std::move(choice));
        }
    }
};

std::string descriptionName(const std::string& path) {
    // The file name without its folder and last extension: ".../description/xypad.json" gives
    // "xypad".
    return std::filesystem::path(path).stem().string();
}

} // namespace

const char* DescriptionTypeName(Int32 dtype) {
    for (const TypeName& t : typeNames)
        if (t.dtype == dtype)
            return t.name;
    return "";
}

bool ReadStringTable(const std::string& path, std::map<Int32, String>& out, std::string& error) {
    return ReadJsonFile(
        path,
        [&](const json& doc) {
            if (!doc.is_object() || !doc.contains("strings"))
                throw JsonProblem{"", "missing \"strings\""};
            const json& strings = doc.at("strings");
            if (!strings.is_object())
                throw JsonProblem{"strings", "must be an object, not " + JsonKind(strings)};
            std::map<Int32, String> table;
            for (const auto& [key, value] : strings.items()) {
                size_t used = 0;
                long id = 0;
                try {
                    // std::stol skips leading white space and takes a sign, so " 7" and "-5" are
                    // accepted as ids 7 and -5. A key it cannot read throws, which leaves used at
                    // 0.
                    id = std::stol(key, &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                // Trailing text such as "12a" leaves used short of the key's length, and the range
                // check stops a wider long from being cut to Int32.
                if (used != key.size() || used == 0 || id < INT32_MIN || id > INT32_MAX)
                    throw JsonProblem{"strings",
                                      "key " + Quoted(key) + " is not a string id number"};
                if (!value.is_string())
                    throw JsonProblem{"strings." + key, "must be a string, not " + JsonKind(value)};
                table[Int32(id)] = String(value.get<std::string>());
            }
            // out is assigned only after every key has passed, so a bad table leaves it as it was.
            out = std::move(table);
        },
        error);
}

bool ReadDescriptionFile(const std::string& path, Description& out, std::string& error) {
    const std::string name = descriptionName(path);
    return ReadJsonFile(
        path,
        [&](const json& doc) {
            JsonObject(doc, "", "a description");
            JsonOnlyKeys(doc, "", {"description", "entries"});
            // The "description" key is optional; when present, it must repeat the file's name.
            if (doc.contains("description") && JsonString(doc, "description", "") != name)
                throw JsonProblem{"", "\"description\" must be the file's name " + Quoted(name)};
            DescriptionParser parser;
            parser.ParseList(doc, "", 0);
            out.Set(String(name), std::move(parser.entries));
        },
        error);
}

bool LoadResourceFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder fails, while a missing strings.json or description folder only means there
    // is nothing of that kind to load.
    if (!fs::is_directory(dir, ec)) {
        error = dir + ": no such resource folder";
        SetLastResourceError(error);
        return false;
    }
    std::map<Int32, String> strings;
    const fs::path table = fs::path(dir) / "strings.json";
    if (fs::exists(table, ec) && !ReadStringTable(table.string(), strings, error)) {
        SetLastResourceError(error);
        return false;
    }
    std::vector<fs::path> files;
    const fs::path descDir = fs::path(dir) / "description";
    if (fs::is_directory(descDir, ec)) {
        for (const fs::directory_entry& f : fs::directory_iterator(descDir, ec)) {
            if (f.path().extension() == ".json")
                files.push_back(f.path());
        }
    }
    // Directory iteration has no set order, so sorting the paths makes the reading order, and with
    // it which file's error is reported, the same on every run.
    std::sort(files.begin(), files.end());
    std::map<std::string, Description> descriptions;
    for (const fs::path& f : files) {
        Description d;
        if (!ReadDescriptionFile(f.string(), d, error)) {
            SetLastResourceError(error);
            return false;
        }
        descriptions[d.GetName().GetStdString()] = std::move(d);
    }
    // Merging only here, after every file has parsed, is what makes a load all or nothing;
    // operator[] replaces the value of an id or name already present.
    for (auto& [id, text] : strings)
        loaded().strings[id] = std::move(text);
    for (auto& [name, d] : descriptions)
        loaded().descriptions[name] = std::move(d);
    SetLastResourceError({});
    return true;
}

const Description* FindDescriptionResource(const String& name) {
    const auto it = loaded().descriptions.find(name.GetStdString());
    // The pointer lasts until ClearResources. A later load of the same name move-assigns into the
    // same map node, so the pointer then shows the new description.
    return it != loaded().descriptions.end() ? &it->second : nullptr;
}

const String* FindResourceString(Int32 id) {
    const auto it = loaded().strings.find(id);
    return it != loaded().strings.end() ? &it->second : nullptr;
}

const std::string& LastResourceError() {
    return loaded().lastError;
}

void SetLastResourceError(std::string error) {
    loaded().lastError = std::move(error);
}

void ClearResources() {
    // Assigning a fresh Loaded also empties the last error.
    loaded() = Loaded();
}

} // namespace host
