#include "json/json_reader.h"

#include "json/string_builder.h"
#include "platform/runtime/err.h"

#include <algorithm>
#include <vector>

namespace json::JSON {

namespace {

// The error text of the module: emptied by each ParseaJSON.
QString sErrores;

const QString kCrLf = QStringLiteral("\r\n");

// Characters a number is collected from: "+-0123456789.eE".
constexpr bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

constexpr int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One read over one text. p is the 0-based position (the public readers
// speak 1-based positions).
class Reader {
public:
    Reader(const QString& text, qsizetype position)
        : p(std::clamp<qsizetype>(position, 0, text.size())),
          s_(reinterpret_cast<const char16_t*>(text.constData())), n_(text.size()) {}

    qsizetype p;

    bool atEnd() const { return p >= n_; }
    char16_t at() const { return s_[p]; }

    void skipBlanks() {
        if (p >= n_ || s_[p] > u'/') return;  // the common case: nothing to skip
        // Plain indentation first; comments and the rest go by the table.
        while (s_[p] == u' ' || s_[p] == u'\n' || s_[p] == u'\r' || s_[p] == u'\t')
            if (++p == n_ || s_[p] > u'/') return;
        bool inComment = false, inBlock = false, pending = false;
        for (; p < n_; ++p) {
            const char16_t c = s_[p];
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
                if (!inComment) return;
            }
        }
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
            sErrores += QStringLiteral("Invalid Object at position ") + QString::number(p + 1) + QStringLiteral(" : ") + rest() + kCrLf;
            return std::make_shared<Dictionary>();
        }
        if (!enter()) return std::make_shared<Dictionary>();
        ++p;
        // Members gather on a stack shared by all levels and move into the
        // dictionary at the end; a large object moves early and goes on
        // with the dictionary's own index.
        const std::size_t base = members_.size();
        DictionaryPtr large;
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
                sErrores += QStringLiteral("Missing '}': ") + lastChars() + kCrLf;
                break;
            }
            QString k = key();
            try {
                Value v = value();
                if (large) {
                    large->Add(k, std::move(v));
                } else {
                    for (std::size_t i = base; i < members_.size(); ++i)
                        if (members_[i].first == k) raiseDuplicateKey();
                    members_.emplace_back(k, std::move(v));
                    if (members_.size() - base > kStackedMembers) {
                        large = std::make_shared<Dictionary>();
                        large->adoptUnchecked(members_.data() + base, members_.data() + members_.size());
                        members_.resize(base);
                    }
                }
            } catch (const rt::RuntimeError& e) {
                sErrores += e.Description + QStringLiteral(": ") + k + kCrLf;
                break;
            }
            if (stopped_) break;
        }
        --depth_;
        if (large) return large;
        auto dict = std::make_shared<Dictionary>();
        dict->adoptUnchecked(members_.data() + base, members_.data() + members_.size());
        members_.resize(base);
        return dict;
    }

    CollectionPtr array() {
        auto list = std::make_shared<Collection>();
        skipBlanks();
        if (p >= n_ || s_[p] != u'[') {
            sErrores += QStringLiteral("Invalid Array at position ") + QString::number(p + 1) + QStringLiteral(" : ") + nextChars() + kCrLf;
            return list;
        }
        if (!enter()) return list;
        ++p;
        // Elements gather on a stack shared by all levels (see object()).
        const std::size_t base = elements_.size();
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
                sErrores += QStringLiteral("Missing ']': ") + lastChars() + kCrLf;
                break;
            }
            const qsizetype start = p;
            try {
                elements_.push_back(value());
            } catch (const rt::RuntimeError& e) {
                sErrores += e.Description + QStringLiteral(": ") + nextChars() + kCrLf;
                break;
            }
            if (stopped_) break;
            // A misspelt true, false or null consumes nothing and has written
            // its line: reading it again would never end, so the list ends.
            if (p == start && p < n_) break;
        }
        --depth_;
        list->adopt(elements_.data() + base, elements_.data() + elements_.size());
        elements_.resize(base);
        return list;
    }

    QString string() {
        skipBlanks();
        if (p >= n_) return QString();
        const char16_t quote = s_[p++];
        // Most strings hold no escape: take them in one piece.
        const qsizetype start = p;
        while (p < n_ && s_[p] != quote && s_[p] != u'\\') ++p;
        if (p >= n_) return piece(start, n_);
        if (s_[p] == quote) {
            ++p;
            return piece(start, p - 1);
        }
        buffer_.Remove(0, buffer_.Length());
        buffer_.Append(view(start, p));
        while (p < n_) {
            const char16_t c = s_[p];
            if (c == quote) {
                ++p;
                return buffer_.toString();
            }
            if (c != u'\\') {
                const qsizetype run = p;
                while (p < n_ && s_[p] != quote && s_[p] != u'\\') ++p;
                buffer_.Append(view(run, p));
                continue;
            }
            if (++p >= n_) break;
            switch (s_[p]) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'': buffer_.Append(QChar(s_[p++])); break;
            case u'b': buffer_.Append(QChar(8)), ++p; break;
            case u'f': buffer_.Append(QChar(12)), ++p; break;
            case u'n': buffer_.Append(QChar(10)), ++p; break;
            case u'r': buffer_.Append(QChar(13)), ++p; break;
            case u't': buffer_.Append(QChar(9)), ++p; break;
            case u'u': {
                // The leading hexadecimal digits of the next four characters
                // give one UTF-16 code unit; the four are stepped over anyway.
                unsigned code = 0;
                for (qsizetype k = p + 1; k < p + 5 && k < n_ && hexValue(s_[k]) >= 0; ++k)
                    code = code * 16 + unsigned(hexValue(s_[k]));
                buffer_.Append(QChar(char16_t(code)));
                p = std::min(p + 5, n_);
                break;
            }
            default: break;  // the character is then read as an ordinary one
            }
        }
        return buffer_.toString();
    }

    Value number() {
        skipBlanks();
        const qsizetype start = p;
        while (p < n_ && isNumberChar(s_[p])) ++p;
        if (p >= n_) return Value();
        Decimal d;
        switch (Decimal::parse(reinterpret_cast<const QChar*>(s_ + start), p - start, d)) {
        case Decimal::ParseStatus::Ok: return d;
        case Decimal::ParseStatus::Mismatch: throw rt::RuntimeError(rt::errTypeMismatch, QStringLiteral("Type mismatch"));
        case Decimal::ParseStatus::Overflow: break;
        }
        throw rt::RuntimeError(rt::errOverflow, QStringLiteral("Overflow"));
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
        sErrores += QStringLiteral("Invalid Boolean at position ") + QString::number(p + 1) + QStringLiteral(" : ") + rest() + kCrLf;
        return false;
    }

    Value null() {
        skipBlanks();
        if (matches(u"null")) {
            p += 4;
            return Value::null();
        }
        sErrores += QStringLiteral("Invalid null value at position ") + QString::number(p + 1) + QStringLiteral(" : ") + rest() + kCrLf;
        return Value();
    }

    QString key() {
        skipBlanks();
        if (p >= n_) return QString();
        // Fast paths: a quoted or bare key free of blanks, quotes and colons.
        const char16_t first = s_[p];
        const bool quoted = first == u'"' || first == u'\'';
        qsizetype j = quoted ? p + 1 : p;
        while (j < n_ && !isKeySpecial(s_[j])) ++j;
        if (j < n_) {
            if (quoted && s_[j] == first) {
                const qsizetype start = p + 1;
                p = j + 1;
                QString k = internedKey(start, j);
                return closeQuotedKey(k) ? (++p, k) : k;
            }
            if (!quoted && s_[j] == u':') {
                QString k = internedKey(p, j);
                p = j + 1;
                return k;
            }
        }
        return keySlow();
    }

    // Opens one more level of nesting; past the limit the error line is
    // written and the whole read stops.
    bool enter() {
        if (depth_ >= kMaxDepth) {
            sErrores += QStringLiteral("Nesting deeper than ") + QString::number(kMaxDepth) + QStringLiteral(" levels at position ") +
                        QString::number(p + 1) + kCrLf;
            stopped_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

private:
    static bool isKeySpecial(char16_t c) {
        return c == u'"' || c == u'\'' || c == u':' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    }

    // After the closing quote of a key: blanks, then ":" must follow. False
    // (with the error line written) when it does not; the position is left
    // on the ":" when it does.
    bool closeQuotedKey(const QString& k) {
        skipBlanks();
        if (p < n_ && s_[p] == u':') return true;
        sErrores += QStringLiteral("Invalid Key at position ") + QString::number(p + 1) + QStringLiteral(" : ") + k + kCrLf;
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
    // string instead of allocating each time.
    QString internedKey(qsizetype from, qsizetype to) {
        const qsizetype len = to - from;
        if (len > 32) return piece(from, to);
        std::uint32_t h = 2166136261u;
        for (qsizetype i = from; i < to; ++i) h = (h ^ s_[i]) * 16777619u;
        QString& slot = keys_[h % kKeySlots];
        if (slot.size() != len || QStringView(slot) != view(from, to)) slot = piece(from, to);
        return slot;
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
    QString rest() const { return p < n_ ? piece(p, n_) : QString(); }
    QString nextChars() const { return p < n_ ? piece(p, std::min(p + 20, n_)) : QString(); }
    QString lastChars() const { return piece(std::max<qsizetype>(0, n_ - 20), n_); }

    const char16_t* s_;
    qsizetype n_;
    int depth_ = 0;
    bool stopped_ = false;
    cStringBuilder buffer_;
    std::vector<std::pair<QString, Value>> members_;
    std::vector<Value> elements_;
    static constexpr std::size_t kStackedMembers = 8;
    static constexpr std::size_t kKeySlots = 256;
    std::vector<QString> keys_ = std::vector<QString>(kKeySlots);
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
    sErrores.clear();
    Reader r(text, 0);
    try {
        r.skipBlanks();
        if (!r.atEnd() && r.at() == u'{') return r.object();
        if (!r.atEnd() && r.at() == u'[') return r.array();
    } catch (const rt::RuntimeError&) {
        return Value();
    }
    sErrores = QStringLiteral("Invalid JSON");
    return Value();
}

QString ErroresJSON() { return sErrores; }

DictionaryPtr ParseaObjeto(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.object(); });
}
CollectionPtr ParseaArreglo(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.array(); });
}
Value ParseaValor(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.value(); });
}
QString ParseaCadena(const QString& text, int& position) {
    return readAt(text, position, [](Reader& r) { return r.string(); });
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
