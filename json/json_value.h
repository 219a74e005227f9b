// Values read from JSON text: Empty (no value), Null, Boolean, Number (an
// exact decimal), Text, Dictionary (an object: exact keys kept in insertion
// order) and Collection (an array, numbered from 1). Dictionaries and
// collections are shared objects: copying a Value copies the reference.
//
// A Value takes 16 bytes: numbers, booleans and texts of up to 7 characters
// are held in it; longer texts and containers by reference. The reader
// stores the longer texts of a container's elements in the container's own
// block, so that a read document costs one allocation per container; a
// Value copied out of its container takes a copy of such a text.
#pragma once

#include "json/json_decimal.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace json {

class Dictionary;
class Collection;
class Value;

namespace detail {
struct StringBlock;
struct Builder;

// Selects the constructors that take over another object's bytes (see
// Builder::relocate).
struct Relocation {};

// The reference count of dictionaries and collections.
class Shared {
public:
    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }

protected:
    // True when the last reference went.
    bool drop() const noexcept { return refs_.fetch_sub(1, std::memory_order_acq_rel) == 1; }

private:
    mutable std::atomic<std::uint32_t> refs_{1};
};
}  // namespace detail

// Raises the error of a key added twice to a dictionary (457).
[[noreturn]] void raiseDuplicateKey();

// A counted reference to a dictionary or a collection.
template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref() {
        if (p_) T::dropReference(p_);
    }

    T* get() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }

    // Takes over one reference the caller holds.
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.p_ = p;
        return r;
    }
    // Hands the reference over to the caller.
    T* detach() noexcept { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

using DictionaryPtr = Ref<Dictionary>;
using CollectionPtr = Ref<Collection>;

class Value {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Dictionary, Collection };

    Value() noexcept { clear(); }
    Value(bool b) noexcept { setWords(b ? 1 : 0, tagWord(tBoolean)); }
    // Numbers go through Decimal, so a number never turns into a Boolean.
    Value(int) = delete;
    Value(long) = delete;
    Value(long long) = delete;
    Value(double) = delete;
    Value(const Decimal& d) noexcept {
        std::uint64_t low, high;
        d.pack(low, high);
        setWords(low, high | tagWord(tNumber));
    }
    Value(const QString& s) : Value(QStringView(s)) {}
    Value(const char* s) : Value(QString::fromUtf8(s)) {}
    Value(DictionaryPtr d) noexcept { setPointer(d.detach(), tDictionary); }
    Value(CollectionPtr c) noexcept { setPointer(c.detach(), tCollection); }
    static Value null() noexcept {
        Value v;
        v.setWords(0, tagWord(tNull));
        return v;
    }

    Value(const Value& o) {
        std::memcpy(s_, o.s_, sizeof s_);
        if (tag() >= tSlice) copied();
    }
    // A move takes the bytes, and leaves the source Empty when they held a
    // reference. It does not fail: only a Slice has to copy its text (it
    // points into a block the new value does not keep), and Slices live only
    // in their containers' blocks, which hand their elements out as const
    // and move them by relocation. Should a move still meet one, running out
    // of memory there ends the program.
    Value(Value&& o) noexcept {
        std::memcpy(s_, o.s_, sizeof s_);
        if (tag() == tSlice) copied();
        else if (tag() > tSlice) o.clear();
    }
    Value& operator=(const Value& o) {
        if (this != &o) {
            Value t(o);
            swap(t);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value t(std::move(o));
            swap(t);
        }
        return *this;
    }
    ~Value() {
        if (tag() > tSlice) dropped();
    }

    Kind kind() const noexcept { return kindOf(tag()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isCollection() const { return kind() == Kind::Collection; }
    bool isObject() const { return isDictionary() || isCollection(); }

    // Each accessor expects its own kind (another raises error 13).
    bool boolean() const;
    Decimal number() const;
    QString text() const { return textView().toString(); }
    // The text without a copy; valid while this value is.
    QStringView textView() const;
    DictionaryPtr dictionary() const;
    CollectionPtr collection() const;

    // Deep comparison (containers by content, numbers by value).
    friend bool operator==(const Value& a, const Value& b);

private:
    friend struct detail::Builder;
    friend class Dictionary;
    friend class Collection;

    // What the 16 bytes hold: a decimal's parts, up to 7 characters, a text
    // in the block of the container holding this value (Slice), a counted
    // text block, a container; Pending only while the reader builds a
    // container. The tag is the low byte of the last character, the length
    // of a short text its high byte. Tags above tSlice own a reference.
    // The bytes are written as two whole words, so that reading them back
    // at once right after costs no stall.
    enum Tag : std::uint8_t {
        tEmpty,
        tNull,
        tBoolean,
        tNumber,
        tShort,
        tPending,
        tSlice,
        tBlock,
        tDictionary,
        tCollection,
    };
    static constexpr int kShortLength = 7;

    explicit Value(QStringView s) { setText(s); }
    // Takes over the bytes of `from`, whose storage is then reused or freed
    // without its destructor: the reference it held, if any, is this
    // value's now. A Slice keeps pointing into its container's block, so
    // only that container relocates one.
    Value(detail::Relocation, const Value& from) noexcept { std::memcpy(s_, from.s_, sizeof s_); }
    static Kind kindOf(std::uint8_t tag) noexcept {
        constexpr Kind kinds[] = {Kind::Empty, Kind::Null, Kind::Boolean, Kind::Number, Kind::Text,
                                  Kind::Text,  Kind::Text, Kind::Text,    Kind::Dictionary, Kind::Collection};
        return kinds[tag];
    }
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::uint64_t tagWord(std::uint8_t tag, std::uint8_t high = 0) noexcept {
        return std::uint64_t(tag) << 48 | std::uint64_t(high) << 56;
    }
    std::uint8_t tag() const noexcept { return std::uint8_t(s_[7] & 0xFF); }
    void setWords(std::uint64_t first, std::uint64_t second) noexcept {
        std::memcpy(s_, &first, 8);
        std::memcpy(s_ + 4, &second, 8);
    }
    void clear() noexcept { setWords(0, 0); }
    // A text of its own: up to 7 characters in the value, longer in a block.
    void setText(QStringView s);
    void swap(Value& o) noexcept {
        char16_t t[8];
        std::memcpy(t, s_, sizeof s_);
        std::memcpy(s_, o.s_, sizeof s_);
        std::memcpy(o.s_, t, sizeof s_);
    }
    template <typename P>
    void setPointer(P* p, std::uint8_t t) noexcept {
        setWords(reinterpret_cast<std::uintptr_t>(p), tagWord(t));
    }
    template <typename P>
    P* pointer() const noexcept {
        P* p;
        std::memcpy(&p, s_, sizeof p);
        return p;
    }
    // A text in its container's block: the characters' address, then their count.
    void setSlice(const char16_t* chars, std::uint32_t size) noexcept;
    QStringView sliceView() const noexcept;
    // A copied Slice becomes a text of its own; a copied reference counts.
    void copied();
    void dropped() noexcept;

    alignas(8) char16_t s_[8];
};

// Keys compared exactly, kept in insertion order. Small dictionaries are
// searched in order; larger ones keep a hash index beside the entries.
class Dictionary : public detail::Shared {
public:
    // A new empty dictionary.
    static DictionaryPtr create();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    int Count() const { return int(size_); }
    bool Exists(QStringView key) const { return indexOf(key, hashOf(key)) >= 0; }
    // The value under key; Empty when there is none (nothing is added).
    Value Item(QStringView key) const;
    // Adds a new key; a key already present raises error 457 and changes nothing.
    void Add(const QString& key, Value value);
    // Replaces the value of key, or adds the key when it is absent.
    void Set(const QString& key, Value value);
    QStringList Keys() const;

    // 0-based access in insertion order.
    QString keyAt(int i) const { return keyViewAt(i).toString(); }
    QStringView keyViewAt(int i) const;
    const Value& valueAt(int i) const { return data_[i].value; }

    static std::uint32_t hashOf(QStringView key);
    static void dropReference(const Dictionary* d) noexcept;

private:
    friend struct detail::Builder;
    struct Entry {
        detail::StringBlock* key;  // one counted reference
        Value value;
        Entry(detail::StringBlock* k, Value&& v) noexcept : key(k), value(std::move(v)) {}
        Entry(detail::Relocation r, const Entry& from) noexcept : key(from.key), value(r, from.value) {}
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();
    };
    static constexpr std::uint32_t kLinearLimit = 8;

    Dictionary() = default;
    ~Dictionary();
    int indexOf(QStringView key, std::uint32_t hash) const;
    // Makes room for one more entry, in the entries and in the index.
    void reserveOne();
    void insertNew(const QString& key, std::uint32_t hash, Value&& value);
    void placeInIndex(std::uint32_t i);
    static std::uint32_t slotsFor(std::uint32_t count);

    std::uint32_t size_ = 0, capacity_ = 0;
    std::uint8_t slotShift_ = 0;  // the index has 1 << slotShift_ slots; 0: no index
    bool ownsData_ = false, ownsSlots_ = false;
    Entry* data_ = nullptr;
    std::uint32_t* slots_ = nullptr;  // open addressing: entry index + 1, 0 = free
};

// A list numbered from 1.
class Collection : public detail::Shared {
public:
    // A new empty collection.
    static CollectionPtr create();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    int Count() const { return int(size_); }
    // Position 1 .. Count; anything else raises error 9.
    const Value& Item(int index) const;
    void Add(Value value);
    std::span<const Value> items() const { return {data_, size_}; }

    static void dropReference(const Collection* c) noexcept;

private:
    friend struct detail::Builder;
    Collection() = default;
    ~Collection();

    std::uint32_t size_ = 0, capacity_ = 0;
    bool ownsData_ = false;
    Value* data_ = nullptr;
};

}  // namespace json
