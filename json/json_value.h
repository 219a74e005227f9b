// Values read from JSON text: Empty (no value), Null, Boolean, Number (an
// exact decimal), Text, Dictionary (an object: exact keys kept in insertion
// order) and Collection (an array, numbered from 1). Dictionaries and
// collections are shared objects: copying a Value copies the reference.
#pragma once

#include "json/json_decimal.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>

namespace json {

class Dictionary;
class Collection;

// Raises the error of a key added twice to a dictionary (457).
[[noreturn]] void raiseDuplicateKey();
using DictionaryPtr = std::shared_ptr<Dictionary>;
using CollectionPtr = std::shared_ptr<Collection>;

struct NullTag {
    friend bool operator==(NullTag, NullTag) { return true; }
};

class Value {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Dictionary, Collection };

    Value() = default;
    Value(bool b) : v_(b) {}
    // Numbers go through Decimal, so a number never turns into a Boolean.
    Value(int) = delete;
    Value(long) = delete;
    Value(long long) = delete;
    Value(double) = delete;
    Value(Decimal d) : v_(d) {}
    Value(QString s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(DictionaryPtr d) : v_(std::move(d)) {}
    Value(CollectionPtr c) : v_(std::move(c)) {}
    static Value null() { Value v; v.v_ = NullTag{}; return v; }

    Kind kind() const { return Kind(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isCollection() const { return kind() == Kind::Collection; }
    bool isObject() const { return isDictionary() || isCollection(); }

    // Each accessor expects its own kind.
    bool boolean() const { return std::get<bool>(v_); }
    const Decimal& number() const { return std::get<Decimal>(v_); }
    const QString& text() const { return std::get<QString>(v_); }
    const DictionaryPtr& dictionary() const { return std::get<DictionaryPtr>(v_); }
    const CollectionPtr& collection() const { return std::get<CollectionPtr>(v_); }

    // Deep comparison (containers by content, numbers by value).
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, NullTag, bool, Decimal, QString, DictionaryPtr, CollectionPtr> v_;
};

// Keys compared exactly, kept in insertion order. Small dictionaries are
// searched in order; larger ones keep a hash index beside the entries.
//
// Dictionaries and collections keep their elements in one block of their
// own and move them by copying bytes (strings, shared pointers and decimals
// hold no pointer into themselves). The reader builds each one in a single
// allocation together with its shared-pointer control block.
class Dictionary {
public:
    struct Entry {
        QString key;
        Value value;
        std::uint32_t hash;
    };

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary();

    int Count() const { return int(size_); }
    bool Exists(QStringView key) const { return indexOf(key, hashOf(key)) >= 0; }
    // The value under key; Empty when there is none (nothing is added).
    Value Item(QStringView key) const;
    // Adds a new key; a key already present raises error 457 and changes nothing.
    void Add(QString key, Value value);
    // Replaces the value of key, or adds the key when it is absent.
    void Set(QString key, Value value);
    QStringList Keys() const;

    // 0-based access in insertion order.
    const QString& keyAt(int i) const { return data_[i].key; }
    const Value& valueAt(int i) const { return data_[i].value; }

    static std::uint32_t hashOf(QStringView key);
    // A dictionary taking over n entries whose keys the caller has checked
    // to be distinct. The entries move by their bytes: the caller must
    // neither use nor destroy them afterwards.
    static DictionaryPtr adopt(Entry* first, std::size_t n);

private:
    static constexpr std::uint32_t kLinearLimit = 8;
    int indexOf(QStringView key, std::uint32_t hash) const;
    void append(QString key, Value value, std::uint32_t hash);
    void placeInIndex(std::uint32_t i);
    void rebuildIndex();
    static std::uint32_t slotsFor(std::uint32_t count);

    Entry* data_ = nullptr;
    std::uint32_t size_ = 0, capacity_ = 0;
    std::uint32_t* slots_ = nullptr;  // open addressing: entry index + 1, 0 = free
    std::uint32_t slotCount_ = 0;     // a power of two, or 0 without an index
    bool ownsData_ = false, ownsSlots_ = false;
};

// A list numbered from 1.
class Collection {
public:
    Collection() = default;
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;
    ~Collection();

    int Count() const { return int(size_); }
    // Position 1 .. Count; anything else raises error 9.
    const Value& Item(int index) const;
    void Add(Value value);
    std::span<const Value> items() const { return {data_, size_}; }

    // A collection taking over n values by their bytes (see Dictionary::adopt).
    static CollectionPtr adopt(Value* first, std::size_t n);

private:
    Value* data_ = nullptr;
    std::uint32_t size_ = 0, capacity_ = 0;
    bool ownsData_ = false;
};

}  // namespace json
