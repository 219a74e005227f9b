// Provider calls of Connection and Recordset: the connection's Errors are
// cleared first, and a provider error that an engine raised without listing
// it is added, so that Errors always describes the last failed call; the
// error raised names the connection.
#pragma once

#include "platform/ado/ado.h"

namespace ado {

template <class F>
auto Connection::guarded(F&& f) -> decltype(f()) {
    errors_.Clear();
    try {
        return f();
    } catch (AdoError& e) {
        if (errors_.Count() == 0 && e.Number < 0) errors_.Add(e.item());
        if (e.connectionId == 0) e.connectionId = id_;
        throw;
    }
}

}  // namespace ado
