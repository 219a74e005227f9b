#include "json/json_reader.h"

#include "json/json_blanks.h"
#include "json/json_build.h"
#include "json/json_errors.h"
#include "json/json_numbers.h"
#include "json/raw_stack.h"
#include "platform/runtime/err.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace json::JSON {

namespace {

// Characters of the rest of the text an error line quotes.
constexpr qsizetype kQuotedRest = 40;

constexpr int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

using detail::Builder;
using detail::RawStack;
using detail::StringBlock;
using Entry = Builder::Entry;

// A counted key held while its value is read.
class KeyRef {
public:
    explicit KeyRef(StringBlock* b) : b_(b) {}
    KeyRef(const KeyRef&) = delete;
    KeyRef& operator=(const KeyRef&) = delete;
    ~KeyRef() {
        if (b_) StringBlock::drop(b_);
    }
    const StringBlock* get() const { return b_; }
    StringBlock* release() { return std::exchange(b_, nullptr); }
    QString text() const { return b_->view().toString(); }

private:
    StringBlock* b_;
};

// One read over one text. p is the 0-based position (the public readers
// speak 1-based positions).
class Reader {
public:
    Reader(const QString& text, qsizetype position)
        : p(std::clamp<qsizetype>(position, 0, text.size())),
          s_(reinterpret_cast<const char16_t*>(text.constData())), n_(text.size()) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        for (StringBlock* k : keys_)
            if (k) StringBlock::drop(k);
    }

    qsizetype p;

    bool atEnd() const { return p >= n_; }
    char16_t at() const { return s_[p]; }

    void skipBlanks() {
        if (p < n_ && mayBeSkipped(s_[p])) p = JSON::skipBlanks(s_, n_, p);
    }

    Value value() {
        skipBlanks();
        if (p < n_) {
            switch (s_[p]) {
            case u'{': return object();
            case u'[': return array();
            case u'"':
            case u'\'': return string();
            case u't':
            case u'f': return boolean();
            case u'n': return null();
            default: break;
            }
        }
        return number();
    }

    DictionaryPtr object() {
        skipBlanks();
        if (p >= n_ || s_[p] != u'{') {
            addError(QStringLiteral("Invalid Object at position ") + QString::number(p + 1) + QStringLiteral(" : ") + restQuoted());
            return Dictionary::create();
        }
        if (!enter()) return Dictionary::create();
        ++p;
        // Members gather on a stack shared by all levels and move into the
        // dictionary at the end. Past a few members the duplicate check goes
        // through an index kept for this level.
        const std::size_t base = members_.size();
        const std::size_t charBase = chars_.size();
        std::vector<std::uint32_t>& index = levelIndex();
        for (;;) {
            skipBlanks();
            if (p < n_ && s_[p] == u'}') {
                ++p;
                break;
            }
            if (p < n_ && s_[p] == u',') {
                ++p;
                skipBlanks();
            } else if (p >= n_) {
                addError(QStringLiteral("Missing '}': ") + lastChars());
                break;
            }
            KeyRef k(keyBlock());
            try {
                Value v = value();
                if (isDuplicate(base, index, k.get())) raiseDuplicateKey();
                members_.reserveOne();  // so that the key cannot be lost on the way in
                members_.emplace(k.release(), std::move(v));
                const std::size_t count = members_.size() - base;
                if (count > kStackedMembers) {
                    if (index.empty() || count * 2 > index.size()) indexMembers(base, index);
                    else placeMember(base, index, count - 1);
                }
            } catch (const rt::RuntimeError& e) {
                addError(e.Description + QStringLiteral(": ") + k.text());
                break;
            }
            if (stopped_) break;
        }
        index.clear();
        --depth_;
        DictionaryPtr dict = Builder::dictionary(members_.data() + base, members_.size() - base, s_, chars_.data());
        members_.forget(base);
        chars_.forget(charBase);
        return dict;
    }

    CollectionPtr array() {
        skipBlanks();
        if (p >= n_ || s_[p] != u'[') {
            addError(QStringLiteral("Invalid Array at position ") + QString::number(p + 1) + QStringLiteral(" : ") + nextChars());
            return Collection::create();
        }
        if (!enter()) return Collection::create();
        ++p;
        // Elements gather on a stack shared by all levels (see object()).
        const std::size_t base = elements_.size();
        const std::size_t charBase = chars_.size();
        for (;;) {
            skipBlanks();
            if (p < n_ && s_[p] == u']') {
                ++p;
                break;
            }
            if (p < n_ && s_[p] == u',') {
                ++p;
                skipBlanks();
            } else if (p >= n_) {
                addError(QStringLiteral("Missing ']': ") + lastChars());
                break;
            }
            const qsizetype start = p;
            try {
                elements_.emplace(value());
            } catch (const rt::RuntimeError& e) {
                addError(e.Description + QStringLiteral(": ") + nextChars());
                break;
            }
            if (stopped_) break;
            // A misspelt true, false or null consumes nothing and has written
            // its line: reading it again would never end, so the list ends.
            if (p == start && p < n_) break;
        }
        --depth_;
        CollectionPtr list = Builder::collection(elements_.data() + base, elements_.size() - base, s_, chars_.data());
        elements_.forget(base);
        chars_.forget(charBase);
        return list;
    }

    // A text up to 7 characters long is held in its value; a longer one
    // stays pending (in the source text, or unescaped in the stack of
    // characters) until its container is built.
    Value string() {
        skipBlanks();
        if (p >= n_) return Builder::text(QStringView());
        const char16_t quote = s_[p++];
        // Most strings hold no escape: they are taken from the text as it is.
        const qsizetype start = p;
        while (p < n_ && s_[p] != quote && s_[p] != u'\\') ++p;
        if (p >= n_) return textOf(start, n_);
        if (s_[p] == quote) {
            ++p;
            return textOf(start, p - 1);
        }
        const std::size_t mark = chars_.size();
        chars_.append(s_ + start, std::size_t(p - start));
        while (p < n_) {
            const char16_t c = s_[p];
            if (c == quote) {
                ++p;
                break;
            }
            if (c != u'\\') {
                const qsizetype run = p;
                while (p < n_ && s_[p] != quote && s_[p] != u'\\') ++p;
                chars_.append(s_ + run, std::size_t(p - run));
                continue;
            }
            if (++p >= n_) break;
            char16_t unit;
            switch (s_[p]) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'': unit = s_[p++]; break;
            case u'b': unit = 8, ++p; break;
            case u'f': unit = 12, ++p; break;
            case u'n': unit = 10, ++p; break;
            case u'r': unit = 13, ++p; break;
            case u't': unit = 9, ++p; break;
            case u'u': {
                // The leading hexadecimal digits of the next four characters
                // give one UTF-16 code unit; the four are stepped over anyway.
                unsigned code = 0;
                for (qsizetype k = p + 1; k < p + 5 && k < n_ && hexValue(s_[k]) >= 0; ++k)
                    code = code * 16 + unsigned(hexValue(s_[k]));
                unit = char16_t(code);
                p = std::min(p + 5, n_);
                break;
            }
            default: continue;  // the character is then read as an ordinary one
            }
            chars_.append(&unit, 1);
        }
        const std::size_t length = chars_.size() - mark;
        if (length <= kShortText) {
            Value v = Builder::text(QStringView(chars_.data() + mark, qsizetype(length)));
            chars_.forget(mark);
            return v;
        }
        return Builder::pending(std::uint32_t(mark), std::uint32_t(length), true);
    }

    // A value read on its own, outside any container: its pending text
    // becomes a text of its own.
    Value standalone(Value v) const {
        if (!Builder::isPending(v)) return v;
        return Builder::text(Builder::pendingView(v, s_, chars_.data()));
    }

    Value number() {
        skipBlanks();
        return readNumber(s_, n_, p);
    }

    bool boolean() {
        skipBlanks();
        if (matches(u"true")) {
            p += 4;
            return true;
        }
        if (matches(u"false")) {
            p += 5;
            return false;
        }
        addError(QStringLiteral("Invalid Boolean at position ") + QString::number(p + 1) + QStringLiteral(" : ") + restQuoted());
        return false;
    }

    Value null() {
        skipBlanks();
        if (matches(u"null")) {
            p += 4;
            return Value::null();
        }
        addError(QStringLiteral("Invalid null value at position ") + QString::number(p + 1) + QStringLiteral(" : ") + restQuoted());
        return Value();
    }

    QString key() {
        KeyRef k(keyBlock());
        return k.text();
    }

    // The key, counted once for the caller.
    StringBlock* keyBlock() {
        skipBlanks();
        if (p >= n_) return newKey(QStringView());
        // Fast paths: a quoted or bare key free of blanks, quotes and colons.
        const char16_t first = s_[p];
        const bool quoted = first == u'"' || first == u'\'';
        qsizetype j = quoted ? p + 1 : p;
        while (j < n_ && !isKeySpecial(s_[j])) ++j;
        if (j < n_) {
            if (quoted && s_[j] == first) {
                const qsizetype start = p + 1;
                p = j + 1;
                StringBlock* k = internedKey(start, j);
                if (closeQuotedKey(k->view())) ++p;
                return k;
            }
            if (!quoted && s_[j] == u':') {
                StringBlock* k = internedKey(p, j);
                p = j + 1;
                return k;
            }
        }
        return newKey(keySlow());
    }

    // Opens one more level of nesting; past the limit the error line is
    // written and the whole read stops.
    bool enter() {
        if (depth_ >= kMaxDepth) {
            addError(QStringLiteral("Nesting deeper than ") + QString::number(kMaxDepth) + QStringLiteral(" levels at position ") +
                     QString::number(p + 1));
            stopped_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

private:
    static StringBlock* newKey(QStringView k) { return StringBlock::make(k, Dictionary::hashOf(k)); }

    // Keys read from the same slot share their block.
    static bool sameKey(const StringBlock* a, const StringBlock* b) {
        return a == b || (a->hash == b->hash && a->view() == b->view());
    }

    static bool isKeySpecial(char16_t c) {
        return c == u'"' || c == u'\'' || c == u':' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    }

    // After the closing quote of a key: blanks, then ":" must follow. False
    // (with the error line written) when it does not; the position is left
    // on the ":" when it does.
    bool closeQuotedKey(QStringView k) {
        skipBlanks();
        if (p < n_ && s_[p] == u':') return true;
        addError(QStringLiteral("Invalid Key at position ") + QString::number(p + 1) + QStringLiteral(" : ") + k.toString());
        return false;
    }

    QString keySlow() {
        bool inDouble = false, inSingle = false;
        QString k;
        while (p < n_) {
            const char16_t c = s_[p];
            if (c == u'"' || c == u'\'') {
                ++p;
                bool& inQuotes = c == u'"' ? inDouble : inSingle;
                inQuotes = !inQuotes;
                if (!inQuotes && !closeQuotedKey(k)) return k;
            } else if (c == u':') {
                ++p;
                if (!inDouble && !inSingle) return k;
                k += QChar(c);
            } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
                ++p;
            } else {
                k += QChar(c);
                ++p;
            }
        }
        return k;
    }

    // Keys repeat across the objects of a text: equal short keys share one
    // block (and its hash) instead of allocating each time.
    StringBlock* internedKey(qsizetype from, qsizetype to) {
        const qsizetype len = to - from;
        if (len > 32 || len == 0) return newKey(view(from, to));
        // A cheap hash of the length and three characters: a collision only
        // costs a fresh block.
        const std::uint32_t h = (std::uint32_t(len) * 0x9E3779B1u) ^ s_[from] ^ (std::uint32_t(s_[to - 1]) << 5) ^
                                (std::uint32_t(s_[from + len / 2]) << 10);
        StringBlock*& slot = keys_[(h ^ (h >> 15)) % kKeySlots];
        if (!slot || slot->size != std::uint32_t(len) || std::memcmp(slot->chars(), s_ + from, std::size_t(len) * 2) != 0) {
            StringBlock* k = newKey(view(from, to));
            if (slot) StringBlock::drop(slot);
            slot = k;
        }
        slot->retain();
        return slot;
    }

    // The index of the members of the current level.
    std::vector<std::uint32_t>& levelIndex() {
        if (indexes_.size() < std::size_t(depth_) + 1) indexes_.resize(std::size_t(depth_) + 1);
        return indexes_[std::size_t(depth_)];
    }

    bool isDuplicate(std::size_t base, const std::vector<std::uint32_t>& index, const StringBlock* k) const {
        const Entry* m = members_.data() + base;
        if (index.empty()) {
            const std::size_t count = members_.size() - base;
            for (std::size_t i = 0; i < count; ++i)
                if (sameKey(m[i].key, k)) return true;
            return false;
        }
        const std::size_t mask = index.size() - 1;
        for (std::size_t s = k->hash & mask;; s = (s + 1) & mask) {
            const std::uint32_t e = index[s];
            if (e == 0) return false;
            if (sameKey(m[e - 1].key, k)) return true;
        }
    }

    void placeMember(std::size_t base, std::vector<std::uint32_t>& index, std::size_t i) const {
        const std::size_t mask = index.size() - 1;
        std::size_t s = members_.data()[base + i].key->hash & mask;
        while (index[s] != 0) s = (s + 1) & mask;
        index[s] = std::uint32_t(i + 1);
    }

    void indexMembers(std::size_t base, std::vector<std::uint32_t>& index) const {
        const std::size_t count = members_.size() - base;
        std::size_t size = 32;
        while (size < count * 2) size *= 2;
        index.assign(size, 0);
        for (std::size_t i = 0; i < count; ++i) placeMember(base, index, i);
    }

    bool matches(QStringView word) const {
        return n_ - p >= word.size() && view(p, p + word.size()) == word;
    }
    QStringView view(qsizetype from, qsizetype to) const {
        return QStringView(s_ + from, to - from);
    }
    QString piece(qsizetype from, qsizetype to) const {
        return QString(reinterpret_cast<const QChar*>(s_ + from), to - from);
    }
    // The text between from and to: in its value when short, else pending.
    Value textOf(qsizetype from, qsizetype to) const {
        if (to - from <= kShortText) return Builder::text(view(from, to));
        return Builder::pending(std::uint32_t(from), std::uint32_t(to - from), false);
    }
    // The rest of the text from p, as an error line quotes it: at most
    // kQuotedRest characters, so that a text full of faults gives an error
    // text that grows with the text, not with its square.
    QString restQuoted() const { return p < n_ ? piece(p, std::min(p + kQuotedRest, n_)) : QString(); }
    QString nextChars() const { return p < n_ ? piece(p, std::min(p + 20, n_)) : QString(); }
    QString lastChars() const { return piece(std::max<qsizetype>(0, n_ - 20), n_); }

    const char16_t* s_;
    qsizetype n_;
    int depth_ = 0;
    bool stopped_ = false;
    // Members, elements and the unescaped characters of pending texts
    // gather on stacks shared by all levels; each container takes its own
    // from the top when it ends.
    RawStack<Entry> members_;
    RawStack<Value> elements_;
    RawStack<char16_t> chars_;
    std::deque<std::vector<std::uint32_t>> indexes_;  // one per level; deeper levels never move it
    static constexpr std::size_t kStackedMembers = 8;
    static constexpr qsizetype kShortText = 7;  // characters a value holds itself
    static constexpr std::size_t kKeySlots = 256;
    std::vector<StringBlock*> keys_ = std::vector<StringBlock*>(kKeySlots, nullptr);
};

template <typename F>
auto readAt(const QString& text, int& position, F read) {
    Reader r(text, qsizetype(position) - 1);
    try {
        auto result = read(r);
        position = int(r.p + 1);
        return result;
    } catch (...) {
        position = int(r.p + 1);  // a number that does not convert was still collected
        throw;
    }
}

}  // namespace

Value ParseaJSON(const QString& text) {
    clearErrors();
    Reader r(text, 0);
    try {
        r.skipBlanks();
        if (!r.atEnd() && r.at() == u'{') return r.object();
        if (!r.atEnd() && r.at() == u'[') return r.array();
    } catch (const rt::RuntimeError&) {
        return Value();
    }
    setErrors(QStringLiteral("Invalid JSON"));
    return Value();
}

DictionaryPtr ParseaObjeto(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.object(); });
}
CollectionPtr ParseaArreglo(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.array(); });
}
Value ParseaValor(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.standalone(r.value()); });
}
QString ParseaCadena(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.standalone(r.string()).text(); });
}
Value ParseaNumero(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.number(); });
}
bool ParseaBooleano(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.boolean(); });
}
Value ParseaNulo(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.null(); });
}
QString ParseaClave(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.key(); });
}
void SaltaBlancos(const QString& text, int& position) {
    readAt(text, position, [](Reader& r) { r.skipBlanks(); return 0; });
}

}  // namespace json::JSON
