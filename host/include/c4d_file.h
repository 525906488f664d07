// Files and folders: listing a folder, loading a scene file as a new document, and the host's
// list of open documents.
#pragma once

#include "c4d_filename.h"
#include "c4d_string.h"

#include <string>
#include <vector>

class BaseDocument;
class BaseThread;

// Lists the entries of a folder (files and folders alike, by name).
class BrowseFiles {
public:
    // A new browser; null when the host cannot make one.
    static BrowseFiles* Alloc();
    static void Free(BrowseFiles*& bf);

    // Starts listing directory; flags are accepted for the interface. A missing folder lists
    // nothing.
    void Init(const Filename& directory, Int32 flags);
    // Moves to the next entry; false past the last.
    Bool GetNext();
    // The current entry's name (its last path component).
    Filename GetFilename() const;

private:
    BrowseFiles() = default;
    std::vector<std::string> names_;
    size_t next_ = 0;
};

enum SCENEFILTER : Int32 {
    SCENEFILTER_NONE = 0,
    SCENEFILTER_OBJECTS = 1,
    SCENEFILTER_MATERIALS = 2,
};

// Loads the scene file name as a new document (the caller owns it); null when it cannot be
// read, with the reason in errorString when given.
BaseDocument* LoadDocument(const Filename& name, Int32 loadflags, BaseThread* thread,
                           String* errorString);
// Adds doc to the host's open documents; the host owns it from then on.
void InsertBaseDocument(BaseDocument* doc);
