// A compact text form of reader results for table-driven tests:
// [..] collections, {key:value} dictionaries, "text", numbers as written,
// true/false, null, and ~ for the empty value.
#pragma once

#include "json/json_value.h"

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QString dump(const json::Value& v) {
    using K = json::Value::Kind;
    switch (v.kind()) {
    case K::Empty: return QStringLiteral("~");
    case K::Null: return QStringLiteral("null");
    case K::Boolean: return v.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case K::Number: return v.number().toString();
    case K::Text: return u'"' + v.text() + u'"';
    case K::Collection: {
        QStringList parts;
        for (const json::Value& item : v.collection()->items()) parts << dump(item);
        return u'[' + parts.join(u',') + u']';
    }
    case K::Dictionary: {
        QStringList parts;
        const json::Dictionary& d = *v.dictionary();
        for (int i = 0; i < d.Count(); ++i) parts << d.keyAt(i) + u':' + dump(d.valueAt(i));
        return u'{' + parts.join(u',') + u'}';
    }
    }
    return QString();
}
