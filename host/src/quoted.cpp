/*
 * Wraps s in double quotes, writing newline and tab as \n and \t and other control bytes as \x
 * plus two lowercase hex digits; for example, 0x1b becomes \x1b.
 */
#include "quoted.h"

namespace host {

std::string Quoted(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) {
        // Bytes of 0x80 and above pass unchanged because the test uses the unsigned value.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            q += "\\n";
        else if (c == '\t')
            q += "\\t";
        else if (u < 0x20 || u == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            q += "\\x";
            q += hex[u >> 4];
            q += hex[u & 15];
        } else
            q += c;
    }
    q += '"';
    return q;
}

} // namespace host
