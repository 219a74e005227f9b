#include "platform/ado/tsql_cache.h"

#include <vector>

namespace ado::tsql {

namespace {

// Texts beyond this size are scripts rather than repeated statements.
constexpr std::size_t kMaxText = 16384;

std::size_t countParams(const std::vector<Statement>& sts) {
    std::size_t n = 0;
    for (const Statement& st : sts) n += st.params.size() + countParams(st.body);
    return n;
}

}  // namespace

Batch TranslationCache::translate(std::string_view text, const Options& options) {
    if (!options.parameterize || text.size() > kMaxText) return tsql::translate(text, options);

    // The shape: the text with a NUL doubled, and every compared literal
    // written as NUL followed by its kind.
    const std::vector<Tok> toks = tokenize(text);
    std::string key;
    key.reserve(text.size() + 8);
    std::vector<Param> values;
    long prev = -1;  // last token that is neither space nor comment
    for (std::size_t k = 0; k < toks.size(); ++k) {
        const Tok& t = toks[k];
        const bool literal = t.type == T::String || t.type == T::Number;
        if (literal && prev >= 0 && isComparison(text, toks[std::size_t(prev)])) {
            key += '\0';
            key += t.type == T::String ? 'S' : 'N';
            values.push_back(literalParam(text, t));
        } else {
            for (char c : tsql::text(text, t)) {
                key += c;
                if (c == '\0') key += '\0';
            }
        }
        if (t.type != T::Space && t.type != T::Comment) prev = long(k);
    }

    auto it = map_.find(key);
    if (it == map_.end()) {
        Batch batch = tsql::translate(text, options);
        if (countParams(batch.statements) != values.size()) return batch;
        if (map_.size() >= limit_) map_.clear();
        it = map_.emplace(std::move(key), std::move(batch)).first;
    }
    Batch out = it->second;
    // Parameters come in text order, statement after statement; guarded
    // bodies never have any (checked by the count above).
    std::size_t next = 0;
    for (Statement& st : out.statements)
        for (Param& p : st.params) p = std::move(values[next++]);
    return out;
}

}  // namespace ado::tsql
