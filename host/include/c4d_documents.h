// The host's open documents: loading a scene file as a new document, adding it to the list of
// open documents (which owns it) and browsing a folder's files.
#pragma once

#include "c4d_filename.h"
#include "c4d_string.h"

#include <vector>

class BaseDocument;
class BaseThread;

// What LoadDocument reads of a scene file.
enum SCENEFILTER : Int32 {
    SCENEFILTER_NONE = 0,
    SCENEFILTER_OBJECTS = 1,
    SCENEFILTER_MATERIALS = 2,
};

// A new document read from the scene file name, owned by the caller; null when it cannot be
// read (errorString, when given, then holds one sentence naming the file).
BaseDocument* LoadDocument(const Filename& name, SCENEFILTER loadflags, BaseThread* thread,
                           String* errorString = nullptr);
// Adds doc to the open documents; the host owns it from then on.
void InsertBaseDocument(BaseDocument* doc);

// The entries of one folder, in name order.
class BrowseFiles {
public:
    // A new browser; null when the host cannot make one.
    static BrowseFiles* Alloc();
    static void Free(BrowseFiles*& bf);

    // Starts listing directory; flags are accepted for the interface. A missing folder lists
    // nothing.
    void Init(const Filename& directory, Int32 flags);
    // Steps to the next entry; false after the last.
    Bool GetNext();
    // The current entry's name, without its folder.
    Filename GetFilename() const;

private:
    BrowseFiles() = default;
    std::vector<String> names_;
    size_t next_ = 0;
};
