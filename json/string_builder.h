// A growable text buffer: pieces are copied into spare room behind the
// content, and the buffer grows in whole chunks (8192 characters unless set
// otherwise), so a long text built from many small pieces is re-allocated once
// per chunk rather than once per piece. Counts are kept in bytes (two per
// UTF-16 character); every public count is in characters.
//
// Errors go to the caller as rt::RuntimeError: 9 for a position or length
// outside the content, 6 for a size past the signed 32-bit range, 5 for a
// chunk size below one character. Checks happen before anything changes.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace json {

class cStringBuilder {
public:
    cStringBuilder();

    std::int32_t Length() const { return lUsedBytes / 2; }
    std::int32_t Capacity() const { return lCapacityBytes / 2; }
    std::int32_t ChunkSize() const { return lChunkBytes / 2; }
    void ChunkSize(std::int32_t iChunkSize);

    QString toString() const;
    void TheString(QStringView sThis);
    void Clear();

    void AppendNL(QStringView sThis);
    void Append(QStringView sThis);
    void Append(QChar c) { Append(QStringView(&c, 1)); }
    void AppendByVal(QString sThis) { Append(QStringView(sThis)); }
    void Insert(std::int32_t iIndex, QStringView sThis);
    void InsertByVal(std::int32_t iIndex, QString sThis) { Insert(iIndex, QStringView(sThis)); }
    void Remove(std::int32_t iIndex, std::int32_t lLen);
    // 1-based position of sToFind at or after lStartIndex, 0 when absent.
    // compare: 0 exact character codes, 1 letter case ignored.
    std::int32_t Find(QStringView sToFind, std::int32_t lStartIndex = 1, std::int32_t compare = 1) const;
    void HeapMinimize();

    // The content without a copy; valid until the next change.
    QStringView view() const { return QStringView(sBuffer.constData(), Length()); }

private:
    // Start of the buffer plus a byte offset, as a character pointer.
    QChar* SumaDireccion(std::int64_t byteOffset);
    // Lengthens the buffer by whole chunks until it holds at least needBytes.
    void Grow(std::int64_t needBytes);
    // True when sThis lies (in part) inside the buffer.
    bool overlapsBuffer(QStringView sThis) const;

    QString sBuffer;
    std::int32_t lChunkBytes;
    std::int32_t lUsedBytes = 0;
    std::int32_t lCapacityBytes = 0;
};

}  // namespace json
