#include "platform/ado/tsql_lexer.h"

namespace ado::tsql {

namespace {
bool isWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
           c == '#' || c == '$' || c >= 0x80;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// End of a run quoted by q (a doubled q stands for one); n when unterminated.
size_t quotedEnd(std::string_view s, size_t i, char q) {
    size_t n = s.size();
    for (++i; i < n; ++i) {
        if (s[i] == q) {
            if (i + 1 < n && s[i + 1] == q) { ++i; continue; }
            return i + 1;
        }
    }
    return n;
}
}  // namespace

std::vector<Tok> tokenize(std::string_view s) {
    std::vector<Tok> out;
    out.reserve(s.size() / 3 + 4);
    size_t i = 0, n = s.size();
    auto push = [&](T type, size_t b, size_t e, bool nl = false) { out.push_back(Tok{type, nl, std::uint32_t(b), std::uint32_t(e)}); };
    while (i < n) {
        char c = s[i];
        size_t b = i;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            bool nl = false;
            while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '\f' || s[i] == '\v')) {
                nl = nl || s[i] == '\r' || s[i] == '\n';
                ++i;
            }
            push(T::Space, b, i, nl);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n' && s[i] != '\r') ++i;
            push(T::Comment, b, i);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
            std::string_view body = s.substr(b, i - b);
            push(T::Comment, b, i, body.find_first_of("\r\n") != std::string_view::npos);
        } else if ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'') {
            i = quotedEnd(s, i + 1, '\'');
            push(T::String, b, i);
        } else if (c == '\'') {
            i = quotedEnd(s, i, '\'');
            push(T::String, b, i);
        } else if (c == '[') {
            i = quotedEnd(s, i, ']');
            push(T::Ident, b, i);
        } else if (c == '"') {
            i = quotedEnd(s, i, '"');
            push(T::Ident, b, i);
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            while (i < n && isDigit(s[i])) ++i;
            if (i < n && s[i] == '.') { ++i; while (i < n && isDigit(s[i])) ++i; }
            if (i < n && (s[i] == 'e' || s[i] == 'E') &&
                ((i + 1 < n && isDigit(s[i + 1])) || (i + 2 < n && (s[i + 1] == '+' || s[i + 1] == '-') && isDigit(s[i + 2])))) {
                i += 2;
                while (i < n && isDigit(s[i])) ++i;
            }
            push(T::Number, b, i);
        } else if (isWordChar(static_cast<unsigned char>(c))) {
            while (i < n && isWordChar(static_cast<unsigned char>(s[i]))) ++i;
            push(T::Word, b, i);
        } else {
            static const char* two[] = {"<>", "<=", ">=", "!=", "||", "!<", "!>", "=="};
            size_t len = 1;
            if (i + 1 < n)
                for (const char* t : two)
                    if (s[i] == t[0] && s[i + 1] == t[1]) len = 2;
            i += len;
            push(T::Punct, b, i);
        }
    }
    return out;
}

std::string stringValue(std::string_view s, const Tok& t) {
    std::string_view v = text(s, t);
    if (!v.empty() && v[0] != '\'') v.remove_prefix(1);  // N prefix
    std::string out;
    out.reserve(v.size());
    size_t end = v.size() >= 2 && v.back() == '\'' ? v.size() - 1 : v.size();
    for (size_t i = 1; i < end; ++i) {
        out += v[i];
        if (v[i] == '\'' && i + 1 < end && v[i + 1] == '\'') ++i;
    }
    return out;
}

std::string identName(std::string_view s, const Tok& t) {
    std::string_view v = text(s, t);
    if (t.type != T::Ident || v.size() < 2) return std::string(v);
    char close = v[0] == '[' ? ']' : '"';
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        out += v[i];
        if (v[i] == close && i + 2 < v.size() && v[i + 1] == close) ++i;
    }
    return out;
}

std::string upper(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace ado::tsql
