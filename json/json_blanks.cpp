#include "json/json_blanks.h"

#include <cstdint>
#include <cstring>

namespace json::JSON {

qsizetype skipBlanks(const char16_t* s, qsizetype n, qsizetype p) {
    if (p >= n || !mayBeSkipped(s[p])) return p;  // the common case: nothing to skip
    // Plain indentation first, spaces four at a time; comments and the rest
    // go by the table.
    for (;;) {
        constexpr std::uint64_t kFourSpaces = 0x0020002000200020ull;
        std::uint64_t w;
        while (p + 4 <= n && (std::memcpy(&w, s + p, 8), w == kFourSpaces)) p += 4;
        if (p == n) return p;
        const char16_t c = s[p];
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') {
            ++p;
            continue;
        }
        if (!mayBeSkipped(c)) return p;
        break;
    }
    bool inComment = false, inBlock = false, pending = false;
    for (; p < n; ++p) {
        const char16_t c = s[p];
        switch (c) {
        case u'\r':
        case u'\n':
            if (!inBlock) inComment = pending = false;
            break;
        case u'\t':
        case u' ':
        case u'(':
        case u')': break;
        case u'/':
            if (!inBlock) {
                if (pending) {
                    pending = false;
                    inComment = true;
                } else {
                    pending = true;
                    inComment = inBlock = false;
                }
            } else if (pending) {
                pending = inComment = inBlock = false;
            }
            break;
        case u'*':
            if (pending) {
                pending = false;
                inComment = inBlock = true;
            } else {
                pending = true;
            }
            break;
        default:
            if (!inComment) return p;
        }
    }
    return p;
}

}  // namespace json::JSON
