// The runtime error number a call raises, 0 when it raises none.
#pragma once

#include "platform/runtime/err.h"

#include <functional>

namespace support {

inline long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace support
