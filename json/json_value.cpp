#include "json/json_value.h"

#include "platform/runtime/err.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace json {

namespace {

// Moves n objects to raw storage by copying their bytes; the sources are
// left as raw storage too.
template <typename T>
void relocate(T* to, T* from, std::size_t n) {
    if (n) std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), n * sizeof(T));
}

template <typename T>
T* rawAllocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T)));
}

// Allocates the shared-pointer control block with `extra` bytes after it,
// whose address goes to *tail: the block of elements of a new container.
template <typename T>
struct TailAllocator {
    using value_type = T;
    std::size_t extra = 0;
    void** tail = nullptr;

    TailAllocator(std::size_t e, void** t) : extra(e), tail(t) {}
    template <typename U>
    TailAllocator(const TailAllocator<U>& o) noexcept : extra(o.extra), tail(o.tail) {}

    T* allocate(std::size_t n) {
        const std::size_t head = (n * sizeof(T) + 15) & ~std::size_t(15);
        char* p = static_cast<char*>(::operator new(head + extra));
        if (tail) *tail = p + head;
        return reinterpret_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(static_cast<void*>(p)); }
    template <typename U>
    bool operator==(const TailAllocator<U>&) const noexcept { return true; }
};

}  // namespace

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
    case Value::Kind::Collection: return std::ranges::equal(a.collection()->items(), b.collection()->items());
    }
    return false;
}

// ---- Dictionary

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

Dictionary::~Dictionary() {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Entry();
    if (ownsData_) ::operator delete(static_cast<void*>(data_));
    if (ownsSlots_) ::operator delete(static_cast<void*>(slots_));
}

std::uint32_t Dictionary::slotsFor(std::uint32_t count) {
    std::uint32_t size = 16;
    while (size < count * 2) size *= 2;
    return size;
}

int Dictionary::indexOf(QStringView key, std::uint32_t hash) const {
    if (slotCount_ == 0) {
        for (std::uint32_t i = 0; i < size_; ++i)
            if (data_[i].hash == hash && data_[i].key == key) return int(i);
        return -1;
    }
    const std::uint32_t mask = slotCount_ - 1;
    for (std::uint32_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t e = slots_[s];
        if (e == 0) return -1;
        const Entry& entry = data_[e - 1];
        if (entry.hash == hash && entry.key == key) return int(e - 1);
    }
}

void Dictionary::placeInIndex(std::uint32_t i) {
    const std::uint32_t mask = slotCount_ - 1;
    std::uint32_t s = data_[i].hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = i + 1;
}

void Dictionary::rebuildIndex() {
    const std::uint32_t count = slotsFor(size_);
    if (count != slotCount_) {
        if (ownsSlots_) ::operator delete(static_cast<void*>(slots_));
        slots_ = rawAllocate<std::uint32_t>(count);
        slotCount_ = count;
        ownsSlots_ = true;
    }
    std::fill_n(slots_, slotCount_, 0u);
    for (std::uint32_t i = 0; i < size_; ++i) placeInIndex(i);
}

void Dictionary::append(QString key, Value value, std::uint32_t hash) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = std::max<std::uint32_t>(4, capacity_ * 2);
        Entry* data = rawAllocate<Entry>(capacity);
        relocate(data, data_, size_);
        if (ownsData_) ::operator delete(static_cast<void*>(data_));
        data_ = data;
        capacity_ = capacity;
        ownsData_ = true;
    }
    new (data_ + size_) Entry{std::move(key), std::move(value), hash};
    ++size_;
    if (size_ <= kLinearLimit) return;
    if (slotCount_ == 0 || size_ * 2 > slotCount_) rebuildIndex();
    else placeInIndex(size_ - 1);
}

DictionaryPtr Dictionary::adopt(Entry* first, std::size_t n) {
    const std::uint32_t count = std::uint32_t(n);
    const std::uint32_t slotCount = count > kLinearLimit ? slotsFor(count) : 0;
    const std::size_t entryBytes = n * sizeof(Entry);
    void* tail = nullptr;
    auto dict = std::allocate_shared<Dictionary>(TailAllocator<Dictionary>(entryBytes + slotCount * sizeof(std::uint32_t), &tail));
    Dictionary& d = *dict;
    d.data_ = static_cast<Entry*>(tail);
    relocate(d.data_, first, n);
    d.size_ = d.capacity_ = count;
    if (slotCount) {
        d.slots_ = reinterpret_cast<std::uint32_t*>(static_cast<char*>(tail) + entryBytes);
        d.slotCount_ = slotCount;
        std::fill_n(d.slots_, slotCount, 0u);
        for (std::uint32_t i = 0; i < count; ++i) d.placeInIndex(i);
    }
    return dict;
}

Value Dictionary::Item(QStringView key) const {
    const int i = indexOf(key, hashOf(key));
    return i < 0 ? Value() : data_[i].value;
}

void raiseDuplicateKey() {
    throw rt::RuntimeError(457, QStringLiteral("This key is already associated with an element of this collection"));
}

void Dictionary::Add(QString key, Value value) {
    const std::uint32_t hash = hashOf(key);
    if (indexOf(key, hash) >= 0) raiseDuplicateKey();
    append(std::move(key), std::move(value), hash);
}

void Dictionary::Set(QString key, Value value) {
    const std::uint32_t hash = hashOf(key);
    const int i = indexOf(key, hash);
    if (i >= 0) data_[i].value = std::move(value);
    else append(std::move(key), std::move(value), hash);
}

QStringList Dictionary::Keys() const {
    QStringList keys;
    keys.reserve(Count());
    for (std::uint32_t i = 0; i < size_; ++i) keys.append(data_[i].key);
    return keys;
}

// ---- Collection

Collection::~Collection() {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Value();
    if (ownsData_) ::operator delete(static_cast<void*>(data_));
}

const Value& Collection::Item(int index) const {
    if (index < 1 || index > Count()) throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subscript out of range"));
    return data_[index - 1];
}

void Collection::Add(Value value) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = std::max<std::uint32_t>(4, capacity_ * 2);
        Value* data = rawAllocate<Value>(capacity);
        relocate(data, data_, size_);
        if (ownsData_) ::operator delete(static_cast<void*>(data_));
        data_ = data;
        capacity_ = capacity;
        ownsData_ = true;
    }
    new (data_ + size_) Value(std::move(value));
    ++size_;
}

CollectionPtr Collection::adopt(Value* first, std::size_t n) {
    void* tail = nullptr;
    auto list = std::allocate_shared<Collection>(TailAllocator<Collection>(n * sizeof(Value), &tail));
    if (n) {
        list->data_ = static_cast<Value*>(tail);
        relocate(list->data_, first, n);
        list->size_ = list->capacity_ = std::uint32_t(n);
    }
    return list;
}

}  // namespace json
