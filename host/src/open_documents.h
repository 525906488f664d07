// Host-internal side of the open documents: the application says how scene files are read,
// and may look at or close what was opened.
#pragma once

#include <string>
#include <vector>

class BaseDocument;

namespace host {

// Reads a scene file into a new document, or gives null with one sentence in error.
using DocumentLoader = BaseDocument* (*)(const std::string& path, std::string& error);
// The loader LoadDocument uses; without one LoadDocument fails.
void SetDocumentLoader(DocumentLoader loader);

// The open documents, oldest first.
std::vector<BaseDocument*> OpenDocuments();
// Frees every open document (clearing the active document when it is one of them).
void CloseDocuments();

// The next BrowseFiles::Alloc fails (tests of a host that cannot make a browser).
void RefuseNextBrowser();

} // namespace host
