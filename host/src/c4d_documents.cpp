/*
 * Keeps the host's list of open documents, the scene-file reader the application installs, and a
 * one-shot flag that makes the next file browser allocation fail. LoadDocument passes the path to
 * the installed reader and copies the reader's message out when no document comes back.
 * InsertBaseDocument lists a document once, and CloseDocuments frees every listed document, first
 * clearing the active document if it is one of them. BrowseFiles reads a directory's entry names
 * into a sorted list at Init, GetNext steps through them and GetFilename gives the name last
 * stepped to.
 */
#include "c4d_documents.h"

#include "c4d_basedocument.h"
#include "open_documents.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>

namespace host {
namespace {

DocumentLoader& loader() {
    static DocumentLoader l = nullptr;
    return l;
}

std::vector<BaseDocument*>& documents() {
    static std::vector<BaseDocument*> list;
    return list;
}

bool& refuseBrowser() {
    static bool refuse = false;
    return refuse;
}

} // namespace

void SetDocumentLoader(DocumentLoader l) {
    loader() = l;
}

// Returns a copy of the list, so a caller can keep iterating it while documents are inserted or
// closed.
std::vector<BaseDocument*> OpenDocuments() {
    return documents();
}

void CloseDocuments() {
    for (BaseDocument* doc : documents()) {
        // The active pointer is cleared before Free, so it never names a freed document.
        if (GetActiveDocument() == doc)
            SetActiveDocument(nullptr);
        BaseDocument::Free(doc);
    }
    documents().clear();
}

void RefuseNextBrowser() {
    refuseBrowser() = true;
}

} // namespace host

BaseDocument* LoadDocument(const Filename& name, SCENEFILTER loadflags, BaseThread* thread,
                           String* errorString) {
    (void)loadflags; // scene files hold objects and materials only
    (void)thread;
    std::string error;
    BaseDocument* doc = nullptr;
    // With no reader installed every load fails with this fixed message.
    if (!host::loader())
        error = "the host cannot read scene files";
    else
        doc = host::loader()(name.GetString().GetStdString(), error);
    if (!doc && errorString)
        *errorString = String(error);
    return doc;
}

void InsertBaseDocument(BaseDocument* doc) {
    auto& list = host::documents();
    // A document already listed is not added again, so CloseDocuments frees it only once.
    if (doc && std::find(list.begin(), list.end(), doc) == list.end())
        list.push_back(doc);
}

BrowseFiles* BrowseFiles::Alloc() {
    // std::exchange reads the flag and resets it in one step, so only the very next Alloc is
    // refused.
    if (std::exchange(host::refuseBrowser(), false))
        return nullptr;
    return new (std::nothrow) BrowseFiles();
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
    // An error while opening or advancing ends the loop; names read before it stay in the list.
    for (std::filesystem::directory_iterator it(directory.GetString().GetStdString(), ec), end;
         !ec && it != end; it.increment(ec))
        names_.push_back(String(it->path().filename().string()));
    // Directory order is unspecified, so names are sorted by the bytes of their std::string, which
    // puts "B" before "a".
    std::sort(names_.begin(), names_.end(),
              [](const String& a, const String& b) { return a.GetStdString() < b.GetStdString(); });
}

Bool BrowseFiles::GetNext() {
    // next_ counts names already stepped past; with two names GetNext answers true, true, then
    // false.
    if (next_ >= names_.size())
        return false;
    ++next_;
    return true;
}

Filename BrowseFiles::GetFilename() const {
    // Gives an empty Filename before the first GetNext or when the directory had no entries.
    return next_ > 0 && next_ <= names_.size() ? Filename(names_[next_ - 1]) : Filename();
}
