#include "json/string_builder.h"

#include "platform/runtime/err.h"

#include <cstring>
#include <limits>

namespace json {

namespace {

constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void raise(long number) {
    switch (number) {
    case rt::errSubscript: throw rt::RuntimeError(number, QStringLiteral("Subscript out of range"));
    case rt::errOverflow: throw rt::RuntimeError(number, QStringLiteral("Overflow"));
    default: throw rt::RuntimeError(number, QStringLiteral("Invalid procedure call or argument"));
    }
}

// A byte count past the signed 32-bit range is an overflow.
std::int32_t checked(std::int64_t bytes) {
    if (bytes > kMaxBytes) raise(rt::errOverflow);
    return std::int32_t(bytes);
}

}  // namespace

cStringBuilder::cStringBuilder() : lChunkBytes(16384) {}

void cStringBuilder::ChunkSize(std::int32_t iChunkSize) {
    // A step of no characters could never make room: refused like any other
    // bad argument, and the step in force stays.
    if (iChunkSize < 1) raise(rt::errInvalidCall);
    lChunkBytes = checked(2 * std::int64_t(iChunkSize));
}

QString cStringBuilder::toString() const {
    if (lUsedBytes < 1) return QString();
    return QString(sBuffer.constData(), lUsedBytes / 2);
}

QChar* cStringBuilder::SumaDireccion(std::int64_t byteOffset) {
    // Addresses are formed natively; the offset is checked against the
    // buffer instead of against a 32-bit address space.
    if (byteOffset < 0 || byteOffset > lCapacityBytes) raise(rt::errOverflow);
    return sBuffer.data() + byteOffset / 2;
}

void cStringBuilder::Grow(std::int64_t needBytes) {
    if (needBytes <= lCapacityBytes) return;
    const std::int64_t chunks = (needBytes - lCapacityBytes + lChunkBytes - 1) / lChunkBytes;
    const std::int32_t newCapacity = checked(lCapacityBytes + chunks * lChunkBytes);
    sBuffer.resize(newCapacity / 2, QLatin1Char(' '));
    lCapacityBytes = newCapacity;
}

void cStringBuilder::TheString(QStringView sThis) {
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    const std::int32_t bytes = checked(2 * std::int64_t(sThis.size()));
    Grow(bytes);
    std::memmove(SumaDireccion(0), sThis.data(), std::size_t(bytes));
    lUsedBytes = bytes;
}

void cStringBuilder::Clear() {
    sBuffer = QString();
    lUsedBytes = 0;
    lCapacityBytes = 0;
}

void cStringBuilder::AppendNL(QStringView sThis) {
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Append(QStringView sThis) {
    if (sThis.isEmpty()) return;
    const std::int64_t bytes = 2 * std::int64_t(sThis.size());
    const std::int32_t need = checked(lUsedBytes + bytes);
    if (need > lCapacityBytes && overlapsBuffer(sThis)) {
        // A view of this builder's own content would not survive the
        // re-allocation: append a copy.
        const QString piece = sThis.toString();
        Append(QStringView(piece));
        return;
    }
    Grow(need);
    std::memcpy(SumaDireccion(lUsedBytes), sThis.data(), std::size_t(bytes));
    lUsedBytes = need;
}

bool cStringBuilder::overlapsBuffer(QStringView sThis) const {
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(sBuffer.constData());
    const std::uintptr_t e = b + std::uintptr_t(sBuffer.size()) * 2;
    const std::uintptr_t s = reinterpret_cast<std::uintptr_t>(sThis.data());
    return s < e && s + std::uintptr_t(sThis.size()) * 2 > b;
}

void cStringBuilder::Insert(std::int32_t iIndex, QStringView sThis) {
    if (iIndex < 0 || iIndex > Length()) raise(rt::errSubscript);
    const std::int64_t at = 2 * std::int64_t(iIndex);
    const std::int64_t bytes = 2 * std::int64_t(sThis.size());
    const std::int32_t need = checked(lUsedBytes + bytes);
    if (bytes == 0) return;
    // sThis may be a view of this builder's own content: keep a copy across
    // the move and a possible re-allocation.
    const QString piece = sThis.toString();
    Grow(need);
    std::memmove(SumaDireccion(at + bytes), SumaDireccion(at), std::size_t(lUsedBytes - at));
    std::memcpy(SumaDireccion(at), piece.constData(), std::size_t(bytes));
    lUsedBytes = need;
}

void cStringBuilder::Remove(std::int32_t iIndex, std::int32_t lLen) {
    if (iIndex < 0 || iIndex > Length() || lLen < 0) raise(rt::errSubscript);
    const std::int64_t end = std::int64_t(iIndex) + lLen;
    if (end > kMaxBytes) raise(rt::errOverflow);
    if (end > Length()) raise(rt::errSubscript);
    if (lLen == 0) return;
    std::memmove(SumaDireccion(2 * std::int64_t(iIndex)), SumaDireccion(2 * end),
                 std::size_t(lUsedBytes - 2 * end));
    lUsedBytes -= 2 * lLen;
}

std::int32_t cStringBuilder::Find(QStringView sToFind, std::int32_t lStartIndex, std::int32_t compare) const {
    if (compare != 0 && compare != 1) raise(rt::errInvalidCall);
    if (lStartIndex < 1) lStartIndex = 1;
    const QStringView content = view();
    if (lStartIndex > content.size()) return 0;
    if (sToFind.isEmpty()) return lStartIndex;
    const auto cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype at = content.indexOf(sToFind, lStartIndex - 1, cs);
    return at < 0 ? 0 : std::int32_t(at + 1);
}

void cStringBuilder::HeapMinimize() {
    std::int32_t capacity = lCapacityBytes;
    while (capacity - lUsedBytes > lChunkBytes) capacity -= lChunkBytes;
    if (capacity == lCapacityBytes) return;
    sBuffer.truncate(capacity / 2);
    sBuffer.squeeze();
    lCapacityBytes = capacity;
}

}  // namespace json
