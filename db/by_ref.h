// A parameter passed "by reference" the way the class's callers expect: a
// caller's variable is written back, while a literal or a temporary (or an
// omitted optional argument) lands in a private copy that the call may
// change freely.
#pragma once

#include <type_traits>
#include <utility>

namespace db {

template <class T>
class Ref {
public:
    Ref(T& variable) : p_(&variable) {}
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Ref> && std::is_constructible_v<T, U &&>)
    Ref(U&& value) : own_(std::forward<U>(value)), p_(&own_) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T& get() const { return *p_; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }
    Ref& operator=(const T& v) { *p_ = v; return *this; }

private:
    T own_{};
    T* p_;
};

}  // namespace db
