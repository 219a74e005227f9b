// What the reader needs to build values in place: counted text blocks, the
// texts it keeps pending until their container is built, and the building
// of a container in one block from the elements it has gathered. Not for
// other callers.
#pragma once

#include "json/json_value.h"

#include <QStringView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace json::detail {

// A counted text: a dictionary key (with its hash) or a text longer than a
// value holds that no container block holds.
struct StringBlock {
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
    std::uint32_t hash;  // Dictionary::hashOf for keys, 0 otherwise

    const char16_t* chars() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
    QStringView view() const noexcept { return QStringView(chars(), qsizetype(size)); }
    void retain() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }

    // A new block holding one reference.
    static StringBlock* make(QStringView s, std::uint32_t hash);
    static void drop(StringBlock* b) noexcept;
};

struct Builder {
    using Entry = Dictionary::Entry;

    // A text of the value's own: up to 7 characters in the value, longer in
    // a block.
    static Value text(QStringView s) { return Value(s); }

    // A text read but not yet stored: `size` characters at `offset` in the
    // source text, or in the reader's stack of unescaped characters.
    static Value pending(std::uint32_t offset, std::uint32_t size, bool inStack) noexcept;
    static bool isPending(const Value& v) noexcept { return v.tag() == Value::tPending; }
    static QStringView pendingView(const Value& v, const char16_t* text, const char16_t* stack) noexcept;
    static std::uint32_t pendingSize(const Value& v) noexcept;

    // Moves n values, entries or characters to raw storage by their bytes:
    // none holds a pointer into itself. Each is made anew at `to` from its
    // source's bytes; the caller then reuses or frees the sources' storage
    // without destroying them, as their references now belong to the copies.
    template <typename T>
    static void relocate(T* to, const T* from, std::size_t n) noexcept {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (n) std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), n * sizeof(T));
        } else {
            for (std::size_t i = 0; i < n; ++i) new (to + i) T(Relocation{}, from[i]);
        }
    }

    // Containers taking over n gathered elements by their bytes: the caller
    // must neither use nor destroy them afterwards. Pending texts among them
    // are copied into the container's block.
    static CollectionPtr collection(Value* first, std::size_t n, const char16_t* text, const char16_t* stack);
    // The keys must be distinct.
    static DictionaryPtr dictionary(Entry* first, std::size_t n, const char16_t* text, const char16_t* stack);

private:
    // Copies a pending text to `tail` (moved past it) and makes the value a
    // Slice of the copy.
    static void storePending(Value& v, char16_t*& tail, const char16_t* text, const char16_t* stack) noexcept;
};

}  // namespace json::detail
