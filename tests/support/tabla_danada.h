// A damaged database file, for tests: random bytes over the first page of a
// table's b-tree, or the file cut just after it, done with no connection of
// the program open.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

namespace support {

// The first page of the table's b-tree and the size of a page; 0, 0 when
// the file or the table cannot be read. The name is matched in any case.
inline std::pair<qint64, qint64> PaginaRaiz(const QString& archivo, const char* tabla) {
    sqlite3* h = nullptr;
    std::pair<qint64, qint64> out{0, 0};
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                      "WHERE type = 'table' AND name = '") + tabla + "' COLLATE NOCASE";
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = {sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)};
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// Random bytes (always the same) over the first page of the table's b-tree.
inline void DanarTabla(const QString& archivo, const char* tabla) {
    const auto [pagina, tamano] = PaginaRaiz(archivo, tabla);
    ASSERT_GT(pagina, 1) << tabla;
    QByteArray basura(int(tamano), '\0');
    QRandomGenerator azar(36);
    for (char& c : basura) c = char(azar.bounded(256));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((pagina - 1) * tamano));
    ASSERT_EQ(f.write(basura), tamano);
}

// The file cut just after the table's first page, as a copy made over it
// that stopped half-way: the rest of the table's b-tree is gone.
inline void CortarTabla(const QString& archivo, const char* tabla) {
    const auto [pagina, tamano] = PaginaRaiz(archivo, tabla);
    ASSERT_GT(pagina, 1) << tabla;
    ASSERT_GT(QFileInfo(archivo).size(), (pagina + 1) * tamano) << "the table fits in its first page";
    ASSERT_TRUE(QFile::resize(archivo, pagina * tamano));
}

}  // namespace support
