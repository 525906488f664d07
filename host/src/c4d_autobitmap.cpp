#include "c4d_autobitmap.h"

#include "c4d_basebitmap.h"
#include "c4d_general.h"
#include "plugin_registry.h"

#include <map>

namespace {

// The file of every AutoBitmap alive, so a registration can tell which icon it was given.
std::map<const BaseBitmap*, String>& iconFiles() {
    static std::map<const BaseBitmap*, String> files;
    return files;
}

} // namespace

AutoBitmap::AutoBitmap(const String& name, Float scale) : bmp_(BaseBitmap::Alloc()) {
    (void)scale; // icons are drawn at the size they are shown
    if (bmp_->Init(GeGetPluginResourcePath() + Filename(name)) != IMAGERESULT_OK)
        bmp_->FlushAll();
    iconFiles()[bmp_] = name;
}

AutoBitmap::~AutoBitmap() {
    iconFiles().erase(bmp_);
    BaseBitmap::Free(bmp_);
}

namespace host {

String IconFileOf(const BaseBitmap* bmp) {
    const auto it = iconFiles().find(bmp);
    return it == iconFiles().end() ? String() : it->second;
}

} // namespace host
