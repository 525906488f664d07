/*
 * Keeps the host's open documents, the installed scene-file reader and a file browser. The list
 * holds each document in a unique_ptr whose deleter calls BaseDocument::Free, so clearing the list
 * frees every document, and OpenDocuments hands out raw pointers while the list keeps ownership.
 * LoadDocument passes the path to the reader and copies the error out when no document comes back.
 * BrowseFiles::Alloc fails when the object-allocation countdown hook reaches its refused call, and
 * a created browser lists a directory's names in sorted order for GetNext and GetFilename to step
 * through.
 */
#include "c4d_file.h"

#include "c4d_basedocument.h"
#include "c4d_memory.h"
#include "document_list.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

host::DocumentLoader& loader() {
    static host::DocumentLoader load = nullptr;
    return load;
}

// Makes unique_ptr release documents through BaseDocument::Free instead of plain delete.
struct DocumentFree {
    void operator()(BaseDocument* doc) const { BaseDocument::Free(doc); }
};

std::vector<std::unique_ptr<BaseDocument, DocumentFree>>& openDocuments() {
    static std::vector<std::unique_ptr<BaseDocument, DocumentFree>> docs;
    return docs;
}

} // namespace

BrowseFiles* BrowseFiles::Alloc() {
    if (host::RefuseObjectAllocation())
        return nullptr;
    return new BrowseFiles();
}

void BrowseFiles::Free(BrowseFiles*& bf) {
    delete bf;
    bf = nullptr;
}

void BrowseFiles::Init(const Filename& directory, Int32 flags) {
    (void)flags;
    names_.clear();
    next_ = 0;
    std::error_code ec;
    // If opening the directory fails, ec is set and the iterator equals the end, so names_ stays
    // empty.
    for (const auto& e :
         std::filesystem::directory_iterator(directory.GetString().GetStdString(), ec))
        names_.push_back(e.path().filename().string());
    // Sorted by byte value, so "B" comes before "a".
    std::sort(names_.begin(), names_.end());
}

Bool BrowseFiles::GetNext() {
    if (next_ >= names_.size())
        return false;
    ++next_;
    return true;
}

Filename BrowseFiles::GetFilename() const {
    // An empty Filename before the first GetNext.
    return next_ > 0 ? Filename(String(names_[next_ - 1])) : Filename();
}

BaseDocument* LoadDocument(const Filename& name, Int32 loadflags, BaseThread* thread,
                           String* errorString) {
    (void)loadflags;
    (void)thread;
    // Preset to the message for a missing reader; an installed reader overwrites it when it fails.
    std::string error = "the host cannot read scene files";
    BaseDocument* doc = loader() ? loader()(name.GetString().GetStdString(), error) : nullptr;
    if (!doc && errorString)
        *errorString = String(error);
    return doc;
}

void InsertBaseDocument(BaseDocument* doc) {
    // The list takes ownership; each call appends without looking for an earlier entry.
    if (doc)
        openDocuments().emplace_back(doc);
}

namespace host {

void SetDocumentLoader(DocumentLoader load) {
    loader() = load;
}

std::vector<BaseDocument*> OpenDocuments() {
    std::vector<BaseDocument*> docs;
    for (const auto& d : openDocuments())
        docs.push_back(d.get());
    return docs;
}

void CloseDocuments() {
    // The active document is cleared before clear() frees it, so the active pointer never names a
    // freed document.
    if (GetActiveDocument()) {
        for (const auto& d : openDocuments())
            if (d.get() == GetActiveDocument())
                SetActiveDocument(nullptr);
    }
    openDocuments().clear();
}

} // namespace host
