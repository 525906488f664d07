// Names in error lines: s in double quotes, control characters written as escapes so that a name
// read from a file cannot break the one line its error is given in.
#pragma once

#include <string>

namespace host {

std::string Quoted(const std::string& s);

} // namespace host
