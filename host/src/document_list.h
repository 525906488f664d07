// The host's open documents and how it reads scene files. Host-internal: the application sets
// the reader (scene files live beside the host, not in it) and tests look at the list.
#pragma once

#include <string>
#include <vector>

class BaseDocument;

namespace host {

// Reads the scene file at path into a new document; null with error set on failure.
using DocumentLoader = BaseDocument* (*)(const std::string& path, std::string& error);
void SetDocumentLoader(DocumentLoader load);

// The documents InsertBaseDocument added, in order.
std::vector<BaseDocument*> OpenDocuments();
// Frees them (an active one stops being active).
void CloseDocuments();

} // namespace host
