// A stack that hands its top elements over by their bytes: a container
// built from them takes them with Builder::relocate, and forget() then drops
// them from the stack without destroying them. The reader gathers the
// members, elements and unescaped characters of the containers it reads on
// such stacks.
#pragma once

#include "json/json_build.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace json::detail {

template <typename T>
class RawStack {
public:
    RawStack() = default;
    RawStack(const RawStack&) = delete;
    RawStack& operator=(const RawStack&) = delete;
    ~RawStack() {
        for (std::size_t i = 0; i < size_; ++i) data_[i].~T();
        ::operator delete(static_cast<void*>(data_));
    }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    template <typename... Args>
    void emplace(Args&&... args) {
        if (size_ == capacity_) grow(size_ + 1);
        new (data_ + size_) T(std::forward<Args>(args)...);
        ++size_;
    }
    void reserveOne() {
        if (size_ == capacity_) grow(size_ + 1);
    }
    // For plain characters: n more at once.
    void append(const T* from, std::size_t n) {
        if (n == 0) return;
        if (size_ + n > capacity_) grow(size_ + n);
        std::memcpy(static_cast<void*>(data_ + size_), static_cast<const void*>(from), n * sizeof(T));
        size_ += n;
    }
    void forget(std::size_t size) { size_ = size; }

private:
    void grow(std::size_t need) {
        std::size_t capacity = std::max<std::size_t>(64, capacity_ * 2);
        while (capacity < need) capacity *= 2;
        T* data = static_cast<T*>(::operator new(capacity * sizeof(T)));
        Builder::relocate(data, data_, size_);
        ::operator delete(static_cast<void*>(data_));
        data_ = data;
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace json::detail
