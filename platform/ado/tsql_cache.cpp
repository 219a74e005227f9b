#include "platform/ado/tsql_cache.h"

#include <cstring>

namespace ado::tsql {

namespace {

// Texts beyond this size are scripts rather than repeated statements.
constexpr std::size_t kMaxText = 16384;

std::size_t countParams(const std::vector<Statement>& sts) {
    std::size_t n = 0;
    for (const Statement& st : sts) n += st.params.size() + countParams(st.body);
    return n;
}

bool isBlank(const Tok& t) { return t.type == T::Space || t.type == T::Comment; }

// The first token at or after i that is neither space nor comment (a space
// token past the end when there is none).
Tok nextSignificant(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        const Tok t = nextToken(text, i);
        if (!isBlank(t)) return t;
        i = t.e;
    }
    return Tok{T::Space, false, std::uint32_t(i), std::uint32_t(i)};
}

// Whether the translation lifted exactly the literals of the key: the same
// ones, in the same order, none in a guarded body.
bool liftedAsKeyed(const std::vector<Statement>& sts, const std::vector<Tok>& literals) {
    std::size_t next = 0;
    for (const Statement& st : sts) {
        if (countParams(st.body) != 0) return false;
        for (const Param& p : st.params)
            if (next >= literals.size() || p.at != literals[next++].b) return false;
    }
    return next == literals.size();
}

}  // namespace

const Translation& TranslationCache::translate(std::string_view text, const Options& options) {
    if (!options.parameterize || text.size() > kMaxText) {
        unkept_ = {std::make_shared<const Batch>(tsql::translate(text, options)), {}};
        return unkept_;
    }
    Translation& out = current_;
    out.params.clear();

    // The shape: the text with a NUL doubled, and every compared literal
    // written as NUL followed by its kind. One pass over the tokens, none kept.
    key_.clear();
    literals_.clear();
    Tok prev{T::Space, false, 0, 0};  // last token that is neither space nor comment
    bool hasPrev = false;
    bool writes = false;       // the batch starts with INSERT, UPDATE or DELETE
    int depth = 0;             // parentheses open
    bool inTuple = false;      // the outer parenthesis open is a VALUES tuple
    bool afterTuple = false;   // the last outer parenthesis closed was one
    std::size_t copied = 0;  // text before this offset is in the key
    auto copyUpTo = [&](std::size_t end) {
        for (std::size_t i = copied; i < end;) {
            const void* nul = std::memchr(text.data() + i, '\0', end - i);
            const std::size_t stop = nul ? std::size_t(static_cast<const char*>(nul) - text.data()) + 1 : end;
            key_.append(text.data() + i, stop - i);
            if (nul) key_ += '\0';
            i = stop;
        }
        copied = end;
    };
    for (std::size_t i = 0; i < text.size();) {
        const Tok t = nextToken(text, i);
        i = t.e;
        if (isBlank(t)) continue;
        if (!hasPrev) writes = isWriteWord(text, t);
        const bool literal = (t.type == T::String || t.type == T::Number) && !isBinaryLiteral(text, t);
        bool lift = false;
        if (literal && hasPrev) {
            const bool compared = isComparison(text, prev);
            if (!writes) {
                lift = compared;
            } else if (liftedInWrite(text, t)) {
                lift = compared;
                if (!lift && inTuple && depth == 1 && (isPunct(text, prev, "(") || isPunct(text, prev, ","))) {
                    const Tok n = nextSignificant(text, i);
                    lift = isPunct(text, n, ",") || isPunct(text, n, ")");
                }
            }
        }
        if (lift) {
            copyUpTo(t.b);
            key_ += '\0';
            // Numbers by class: a write lifts whole numbers only, so a text
            // with a decimal where another had a whole number is another shape.
            key_ += t.type == T::String ? 'S' : liftedInWrite(text, t) ? 'N' : 'R';
            copied = t.e;
            literals_.push_back(t);
        }
        if (writes && t.type == T::Punct) {
            if (isPunct(text, t, "(")) {
                if (depth == 0) inTuple = hasPrev && (isWord(text, prev, "VALUES") || (afterTuple && isPunct(text, prev, ",")));
                ++depth;
            } else if (isPunct(text, t, ")") && depth > 0) {
                afterTuple = --depth == 0 && inTuple;
                if (depth == 0) inTuple = false;
            } else if (depth == 0 && !isPunct(text, t, ",")) {
                afterTuple = false;
            }
        } else if (depth == 0) {
            afterTuple = false;
        }
        prev = t;
        hasPrev = true;
    }
    copyUpTo(text.size());

    auto it = shapes_.find(key_);
    if (it == shapes_.end()) {
        out.batch = std::make_shared<const Batch>(tsql::translate(text, options));
        if (liftedAsKeyed(out.batch->statements, literals_)) {
            if (shapes_.size() >= limit_) shapes_.clear();
            shapes_.emplace(key_, out.batch);
        }
    } else {
        // Parameters come in text order, statement after statement; guarded
        // bodies never have any (checked when the shape was kept). Each is
        // read as the statement first translated read it (a date or a text).
        out.batch = it->second;
        std::size_t next = 0;
        for (const Statement& st : out.batch->statements)
            for (const Param& p : st.params) {
                out.params.push_back(literalParam(text, literals_[next], p.date));
                out.params.back().at = literals_[next++].b;
            }
    }
    return out;
}

}  // namespace ado::tsql
