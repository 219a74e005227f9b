/*
 * Packs JSON values into 16 tagged bytes and manages the counted blocks behind the larger ones.
 * Builder lays a container's header, elements and longer texts out in one allocation, while create
 * and later growth use separate arrays; ownsData_ and ownsSlots_ tell which arrays need freeing.
 * Elements change storage by relocation, which hands over their bytes and references without
 * running destructors on the old copies.
 */
#include "json/json_value.h"

#include "json/json_build.h"
#include "platform/runtime/err.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

namespace json {

static_assert(sizeof(Value) == 16 && alignof(Value) == 8);
static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>);
static_assert(sizeof(Collection) == 24 && sizeof(Dictionary) == 32);
static_assert(sizeof(detail::StringBlock) == 12);

namespace {

[[noreturn]] void typeMismatch() {
    throw rt::RuntimeError(rt::errTypeMismatch, QStringLiteral("Type mismatch"));
}

template <typename T>
T* rawAllocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T)));
}

}  // namespace

// ---- Text blocks

namespace detail {

// Header and characters share one allocation with no closing zero, so readers depend on the stored
// size. The count starts at 1, and that reference is the caller's. Value texts pass 0 as hash;
// insertNew passes the key's real one.
StringBlock* StringBlock::make(QStringView s, std::uint32_t hash) {
    void* mem = ::operator new(sizeof(StringBlock) + std::size_t(s.size()) * sizeof(char16_t));
    auto* b = new (mem) StringBlock{{1}, std::uint32_t(s.size()), hash};
    if (!s.isEmpty()) std::memcpy(static_cast<void*>(b + 1), s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
    return b;
}

void StringBlock::drop(StringBlock* b) noexcept {
    if (b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        b->~StringBlock();
        ::operator delete(static_cast<void*>(b));
    }
}

}  // namespace detail

using detail::StringBlock;

// ---- Value

void Value::setText(QStringView s) {
    if (s.size() <= kShortLength) {
        std::uint64_t w[2] = {0, 0};
        if (!s.isEmpty()) std::memcpy(w, s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
        // Seven characters fill 14 bytes, leaving the eighth for tag and length. For "abc" that
        // last character is 0x0304: length 3, tag 4.
        setWords(w[0], w[1] | tagWord(tShort, std::uint8_t(s.size())));
    } else {
        setPointer(StringBlock::make(s, 0), tBlock);
    }
}

// Runs once the source's bytes are in place, so the pointer read here is the shared one. A slice
// gets a text of its own because its container's block may be freed before this value.
void Value::copied() {
    switch (tag()) {
    case tSlice: setText(sliceView()); break;
    case tBlock: pointer<StringBlock>()->retain(); break;
    case tDictionary:
    case tCollection:
        if (auto* p = pointer<detail::Shared>()) p->retain();
        break;
    default: break;
    }
}

void Value::dropped() noexcept {
    switch (tag()) {
    case tBlock: StringBlock::drop(pointer<StringBlock>()); break;
    case tDictionary:
        if (auto* d = pointer<Dictionary>()) Dictionary::dropReference(d);
        break;
    case tCollection:
        if (auto* c = pointer<Collection>()) Collection::dropReference(c);
        break;
    default: break;
    }
}

void Value::setSlice(const char16_t* chars, std::uint32_t size) noexcept {
    setWords(reinterpret_cast<std::uintptr_t>(chars), size | tagWord(tSlice));
}

QStringView Value::sliceView() const noexcept {
    const char16_t* chars;
    std::uint32_t size;
    std::memcpy(&chars, s_, sizeof chars);
    std::memcpy(&size, s_ + 4, sizeof size);
    return QStringView(chars, qsizetype(size));
}

bool Value::boolean() const {
    if (tag() != tBoolean) typeMismatch();
    return s_[0] != 0;
}

Decimal Value::number() const {
    if (tag() != tNumber) typeMismatch();
    std::uint64_t low, high;
    std::memcpy(&low, s_, 8);
    std::memcpy(&high, s_ + 4, 8);
    // The high word still carries the tag in bits 48 to 55 when unpack receives it.
    return Decimal::unpack(low, high);
}

QStringView Value::textView() const {
    switch (tag()) {
    case tShort: return QStringView(s_, qsizetype(s_[7] >> 8));
    case tSlice: return sliceView();
    case tBlock: return pointer<StringBlock>()->view();
    // Pending values land here too, although kind() calls them Text: their characters are reached
    // through Builder::pendingView, which needs the buffers.
    default: typeMismatch();
    }
}

DictionaryPtr Value::dictionary() const {
    if (tag() != tDictionary) typeMismatch();
    Dictionary* d = pointer<Dictionary>();
    // adopt takes over a reference without counting it, so one is added first; otherwise the
    // result's destructor would release the Value's own. A null container gives a null result.
    if (d) d->retain();
    return DictionaryPtr::adopt(d);
}

CollectionPtr Value::collection() const {
    if (tag() != tCollection) typeMismatch();
    Collection* c = pointer<Collection>();
    if (c) c->retain();
    return CollectionPtr::adopt(c);
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null: return true;
    case Value::Kind::Boolean: return a.boolean() == b.boolean();
    case Value::Kind::Number: return a.number() == b.number();
    case Value::Kind::Text: return a.textView() == b.textView();
    case Value::Kind::Dictionary: {
        const Dictionary* x = a.pointer<Dictionary>();
        const Dictionary* y = b.pointer<Dictionary>();
        if (x == y) return true;
        if (!x || !y || x->Count() != y->Count()) return false;
        // Entries are compared by position, so {"a":1,"b":2} and {"b":2,"a":1} differ although
        // they hold the same pairs.
        for (int i = 0; i < x->Count(); ++i)
            if (x->keyViewAt(i) != y->keyViewAt(i) || !(x->valueAt(i) == y->valueAt(i))) return false;
        return true;
    }
    case Value::Kind::Collection: {
        const Collection* x = a.pointer<Collection>();
        const Collection* y = b.pointer<Collection>();
        if (x == y) return true;
        return x && y && std::ranges::equal(x->items(), y->items());
    }
    }
    return false;
}

// ---- Dictionary

Dictionary::Entry::~Entry() { StringBlock::drop(key); }

// Mixes the key's bytes in 8-byte words, then the remainder padded with zeros: 5 characters give
// one full word and 2 bytes. The length enters the start value, so the padding is not confused
// with real zero characters. Equal keys must hash equally, as indexOf compares hashes before
// texts.
std::uint32_t Dictionary::hashOf(QStringView key) {
    const char* p = reinterpret_cast<const char*>(key.data());
    std::size_t bytes = std::size_t(key.size()) * 2;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes;
    for (; bytes >= 8; p += 8, bytes -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    if (bytes) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, bytes);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    }
    h ^= h >> 32;
    h *= 0x94D049BB133111EBull;
    return std::uint32_t(h >> 32);
}

DictionaryPtr Dictionary::create() {
    // Raw allocation matches the release in dropReference, which also frees the larger blocks laid
    // out by Builder.
    void* mem = ::operator new(sizeof(Dictionary));
    return DictionaryPtr::adopt(new (mem) Dictionary());
}

void Dictionary::dropReference(const Dictionary* d) noexcept {
    if (d->drop()) {
        auto* m = const_cast<Dictionary*>(d);
        m->~Dictionary();
        ::operator delete(static_cast<void*>(m));
    }
}

Dictionary::~Dictionary() {
    // Entries live in raw storage, so their destructors are called by hand. Arrays inside the
    // dictionary's own block are not freed here; they go with the block.
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Entry();
    if (ownsData_) ::operator delete(static_cast<void*>(data_));
    if (ownsSlots_) ::operator delete(static_cast<void*>(slots_));
}

// The result is a power of two, as the masks in indexOf and placeInIndex need. 10 entries fit 16
// slots (32 >= 30); 11 need 32 slots (32 < 33).
std::uint32_t Dictionary::slotsFor(std::uint32_t count) {
    // At most two thirds of the slots in use.
    std::uint32_t size = 16;
    while (std::uint64_t(size) * 2 < std::uint64_t(count) * 3) size *= 2;
    return size;
}

QStringView Dictionary::keyViewAt(int i) const { return data_[i].key->view(); }

int Dictionary::indexOf(QStringView key, std::uint32_t hash) const {
    if (slotShift_ == 0) {
        for (std::uint32_t i = 0; i < size_; ++i) {
            const StringBlock* k = data_[i].key;
            if (k->hash == hash && k->view() == key) return int(i);
        }
        return -1;
    }
    const std::uint32_t mask = (std::uint32_t(1) << slotShift_) - 1;
    // Probing ends because slotsFor leaves at least a third of the slots free. Entries are never
    // removed, so a free slot proves the key absent.
    for (std::uint32_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t e = slots_[s];
        if (e == 0) return -1;
        const StringBlock* k = data_[e - 1].key;
        if (k->hash == hash && k->view() == key) return int(e - 1);
    }
}

// Does not look for an equal key, so callers must have ruled one out. Slots hold positions, not
// addresses, and stay valid when the entries move.
void Dictionary::placeInIndex(std::uint32_t i) {
    const std::uint32_t mask = (std::uint32_t(1) << slotShift_) - 1;
    std::uint32_t s = data_[i].key->hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = i + 1;
}

void Dictionary::reserveOne() {
    if (size_ == capacity_) {
        const std::uint32_t capacity = std::max<std::uint32_t>(4, capacity_ * 2);
        Entry* data = rawAllocate<Entry>(capacity);
        // The old array is released without destructors, since its references now belong to the
        // new one. If it lies in the dictionary's own block it stays there, and slices keep
        // pointing to the texts in that block.
        detail::Builder::relocate(data, data_, size_);
        if (ownsData_) ::operator delete(static_cast<void*>(data_));
        data_ = data;
        capacity_ = capacity;
        ownsData_ = true;
    }
    if (size_ + 1 <= kLinearLimit) return;
    const std::uint32_t count = slotsFor(size_ + 1);
    // The ninth entry brings the first index, with 16 slots; the tenth keeps it and the eleventh
    // moves to 32.
    if (slotShift_ != 0 && count == (std::uint32_t(1) << slotShift_)) return;
    std::uint32_t* fresh = rawAllocate<std::uint32_t>(count);
    if (ownsSlots_) ::operator delete(static_cast<void*>(slots_));
    slots_ = fresh;
    slotShift_ = std::uint8_t(std::countr_zero(count));
    ownsSlots_ = true;
    std::fill_n(slots_, count, 0u);
    for (std::uint32_t i = 0; i < size_; ++i) placeInIndex(i);
}

void Dictionary::insertNew(const QString& key, std::uint32_t hash, Value&& value) {
    // Room first, so that a failure leaves the dictionary as it was.
    reserveOne();
    // If the key's block cannot be allocated, size_ is still unchanged. The index is updated last
    // because placeInIndex reads the hash from the new entry.
    new (data_ + size_) Entry(StringBlock::make(key, hash), std::move(value));
    ++size_;
    if (slotShift_ != 0) placeInIndex(size_ - 1);
}

Value Dictionary::Item(QStringView key) const {
    const int i = indexOf(key, hashOf(key));
    return i < 0 ? Value() : data_[i].value;
}

void raiseDuplicateKey() {
    throw rt::RuntimeError(457, QStringLiteral("This key is already associated with an element of this collection"));
}

void Dictionary::Add(const QString& key, Value value) {
    const std::uint32_t hash = hashOf(key);
    if (indexOf(key, hash) >= 0) raiseDuplicateKey();
    insertNew(key, hash, std::move(value));
}

void Dictionary::Set(const QString& key, Value value) {
    const std::uint32_t hash = hashOf(key);
    const int i = indexOf(key, hash);
    // A replaced value keeps its key's place in the order.
    if (i >= 0) data_[i].value = std::move(value);
    else insertNew(key, hash, std::move(value));
}

QStringList Dictionary::Keys() const {
    QStringList keys;
    keys.reserve(Count());
    for (std::uint32_t i = 0; i < size_; ++i) keys.append(data_[i].key->view().toString());
    return keys;
}

// ---- Collection

CollectionPtr Collection::create() {
    void* mem = ::operator new(sizeof(Collection));
    return CollectionPtr::adopt(new (mem) Collection());
}

void Collection::dropReference(const Collection* c) noexcept {
    if (c->drop()) {
        auto* m = const_cast<Collection*>(c);
        m->~Collection();
        ::operator delete(static_cast<void*>(m));
    }
}

Collection::~Collection() {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Value();
    if (ownsData_) ::operator delete(static_cast<void*>(data_));
}

// The reference points into the element array, so an Add that grows the list invalidates it.
const Value& Collection::Item(int index) const {
    if (index < 1 || index > Count()) throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subscript out of range"));
    return data_[index - 1];
}

// The parameter is a separate object, so an element of this same list can be passed even when
// growth relocates the array. From empty, capacity goes 4, 8, 16.
void Collection::Add(Value value) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = std::max<std::uint32_t>(4, capacity_ * 2);
        Value* data = rawAllocate<Value>(capacity);
        detail::Builder::relocate(data, data_, size_);
        if (ownsData_) ::operator delete(static_cast<void*>(data_));
        data_ = data;
        capacity_ = capacity;
        ownsData_ = true;
    }
    new (data_ + size_) Value(std::move(value));
    ++size_;
}

// ---- Building in one block

namespace detail {

// The first word holds the offset in its low half and the size in its high half; the byte above
// the tag selects the buffer. An offset, unlike an address, stays right if the buffer moves before
// pendingView gets its base.
Value Builder::pending(std::uint32_t offset, std::uint32_t size, bool inStack) noexcept {
    Value v;
    v.setWords(offset | std::uint64_t(size) << 32, Value::tagWord(Value::tPending, inStack ? 1 : 0));
    return v;
}

QStringView Builder::pendingView(const Value& v, const char16_t* text, const char16_t* stack) noexcept {
    std::uint32_t offset, size;
    std::memcpy(&offset, v.s_, 4);
    std::memcpy(&size, v.s_ + 2, 4);
    return QStringView(((v.s_[7] >> 8) ? stack : text) + offset, qsizetype(size));
}

std::uint32_t Builder::pendingSize(const Value& v) noexcept {
    std::uint32_t size;
    std::memcpy(&size, v.s_ + 2, 4);
    return size;
}

void Builder::storePending(Value& v, char16_t*& tail, const char16_t* text, const char16_t* stack) noexcept {
    // Read first, because setSlice overwrites the offset and size this view comes from.
    const QStringView s = pendingView(v, text, stack);
    if (!s.isEmpty()) std::memcpy(tail, s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
    v.setSlice(tail, std::uint32_t(s.size()));
    tail += s.size();
}

// Takes over the n elements, whose old storage must not run their destructors afterwards. The
// first pass sums the pending texts so that one allocation holds everything: 3 elements start at
// byte 24 and their characters at byte 72. If that allocation fails, nothing has been taken over
// yet.
CollectionPtr Builder::collection(Value* first, std::size_t n, const char16_t* text, const char16_t* stack) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (isPending(first[i])) chars += pendingSize(first[i]);
    void* mem = ::operator new(sizeof(Collection) + n * sizeof(Value) + chars * sizeof(char16_t));
    Collection* c = new (mem) Collection();
    c->data_ = reinterpret_cast<Value*>(c + 1);
    relocate(c->data_, first, n);
    // There is no spare room: the first Add moves the elements to an array of their own, while
    // their slices still point into this block.
    c->size_ = c->capacity_ = std::uint32_t(n);
    if (chars) {
        char16_t* tail = reinterpret_cast<char16_t*>(c->data_ + n);
        for (std::size_t i = 0; i < n; ++i)
            if (isPending(c->data_[i])) storePending(c->data_[i], tail, text, stack);
    }
    return CollectionPtr::adopt(c);
}

// Works like collection, with the index between entries and characters; alignments fall from 8 to
// 4 to 2, so no padding is needed. With 10 entries, these start at byte 32, the 16 slots at 272
// and the characters at 336. The keys must already be distinct, as nothing here checks them.
DictionaryPtr Builder::dictionary(Entry* first, std::size_t n, const char16_t* text, const char16_t* stack) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (isPending(first[i].value)) chars += pendingSize(first[i].value);
    const std::uint32_t count = std::uint32_t(n);
    const std::uint32_t slotCount = count > Dictionary::kLinearLimit ? Dictionary::slotsFor(count) : 0;
    void* mem = ::operator new(sizeof(Dictionary) + n * sizeof(Entry) + slotCount * sizeof(std::uint32_t) +
                               chars * sizeof(char16_t));
    Dictionary* d = new (mem) Dictionary();
    d->data_ = reinterpret_cast<Entry*>(d + 1);
    relocate(d->data_, first, n);
    d->size_ = d->capacity_ = count;
    char16_t* tail = reinterpret_cast<char16_t*>(d->data_ + n);
    if (slotCount) {
        d->slots_ = reinterpret_cast<std::uint32_t*>(d->data_ + n);
        d->slotShift_ = std::uint8_t(std::countr_zero(slotCount));
        std::fill_n(d->slots_, slotCount, 0u);
        for (std::uint32_t i = 0; i < count; ++i) d->placeInIndex(i);
        tail = reinterpret_cast<char16_t*>(d->slots_ + slotCount);
    }
    if (chars) {
        for (std::size_t i = 0; i < n; ++i)
            if (isPending(d->data_[i].value)) storePending(d->data_[i].value, tail, text, stack);
    }
    return DictionaryPtr::adopt(d);
}

}  // namespace detail

}  // namespace json
