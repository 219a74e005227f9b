#include "json/json_value.h"

#include "platform/runtime/err.h"

#include <QHash>

namespace json {

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null: return true;
    case Value::Kind::Boolean: return a.boolean() == b.boolean();
    case Value::Kind::Number: return a.number() == b.number();
    case Value::Kind::Text: return a.text() == b.text();
    case Value::Kind::Dictionary: {
        const Dictionary& x = *a.dictionary();
        const Dictionary& y = *b.dictionary();
        if (x.Count() != y.Count()) return false;
        for (int i = 0; i < x.Count(); ++i)
            if (x.keyAt(i) != y.keyAt(i) || !(x.valueAt(i) == y.valueAt(i))) return false;
        return true;
    }
    case Value::Kind::Collection: return a.collection()->items() == b.collection()->items();
    }
    return false;
}

int Dictionary::indexOf(QStringView key) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return int(i);
        return -1;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = qHash(key) & mask;; s = (s + 1) & mask) {
        const int e = slots_[s];
        if (e == 0) return -1;
        if (entries_[std::size_t(e - 1)].first == key) return e - 1;
    }
}

void Dictionary::indexEntry(int i) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = qHash(QStringView(entries_[std::size_t(i)].first)) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = i + 1;
}

void Dictionary::rebuildIndex() {
    std::size_t size = 16;
    while (size < entries_.size() * 2) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexEntry(int(i));
}

Value Dictionary::Item(QStringView key) const {
    const int i = indexOf(key);
    return i < 0 ? Value() : entries_[std::size_t(i)].second;
}

void raiseDuplicateKey() {
    throw rt::RuntimeError(457, QStringLiteral("This key is already associated with an element of this collection"));
}

void Dictionary::Add(QString key, Value value) {
    if (indexOf(key) >= 0) raiseDuplicateKey();
    entries_.emplace_back(std::move(key), std::move(value));
    const int n = Count();
    if (n <= kLinearLimit) return;
    if (slots_.empty() || std::size_t(n) * 2 > slots_.size()) rebuildIndex();
    else indexEntry(n - 1);
}

void Dictionary::adoptUnchecked(std::pair<QString, Value>* first, std::pair<QString, Value>* last) {
    entries_.reserve(entries_.size() + std::size_t(last - first));
    entries_.insert(entries_.end(), std::make_move_iterator(first), std::make_move_iterator(last));
    if (Count() > kLinearLimit) rebuildIndex();
}

void Dictionary::Set(QString key, Value value) {
    const int i = indexOf(key);
    if (i >= 0) entries_[std::size_t(i)].second = std::move(value);
    else Add(std::move(key), std::move(value));
}

QStringList Dictionary::Keys() const {
    QStringList keys;
    keys.reserve(Count());
    for (const auto& e : entries_) keys.append(e.first);
    return keys;
}

const Value& Collection::Item(int index) const {
    if (index < 1 || index > Count()) throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subscript out of range"));
    return items_[std::size_t(index - 1)];
}

}  // namespace json
