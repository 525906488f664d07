// Host-internal: the installed function libraries and the registered custom GUIs, which the
// attribute view looks up by id or by the resource symbol a description names.
#pragma once

#include "c4d_customgui.h"

namespace host {

// The library installed under id with at least minVersion, or null.
C4DLibrary* FindLibrary(Int32 id, Int32 minVersion);
// The custom GUI registered under id, or null.
CustomGuiData* FindCustomGui(Int32 id);
// The custom GUI whose resource symbol is sym, or null.
CustomGuiData* FindCustomGuiBySymbol(const String& sym);
// True when gui edits values of the data type dtype.
Bool CustomGuiAccepts(CustomGuiData& gui, Int32 dtype);
// Forgets every library (tests; the host itself never uninstalls one).
void ClearLibraries();

} // namespace host
