// The lookup mask file "consultas.vqx": fixed records of 1202 bytes that say,
// for a view or table, which columns a lookup shows and which fixed condition
// it applies. Start-up writes the eleven default masks when the file is
// missing; the generic lookup reads the first record whose view matches.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lookup {

// One record as stored (MascaraConsulta): four blank-filled ANSI text fields
// and a closing CR LF.
struct MascaraConsulta {
    QString TipoConsulta;  // 100 bytes
    QString Vista;         // 100 bytes
    QString Campos;        // 500 bytes, "|A|B|"
    QString Condicion;     // 500 bytes
};

constexpr int kLargoRegistroMascara = 1202;
constexpr int kLargoTipoConsulta = 100;
constexpr int kLargoVista = 100;
constexpr int kLargoCampos = 500;
constexpr int kLargoCondicion = 500;

// The 1202 bytes of a record: each text in Windows-1252, blank-filled or cut
// to its width, then CR LF.
QByteArray RegistroMascara(const MascaraConsulta& m);

// The record read back from 1202 bytes (texts as stored, fill included).
MascaraConsulta LeerRegistroMascara(const QByteArray& bytes);

// Appends the eleven default masks to the file at ruta, each at the record
// that follows the complete records already there (an incomplete last record
// is overwritten). Creates a missing file. Failures raise rt::RuntimeError:
// a file that cannot be opened or written, or a file that already holds
// 32767 records (the record number overflows).
void EscribirMascarasDefault(const QString& ruta);

// A mask as the lookup uses it: the view name, the column list with commas
// ("*" when blank) and the condition.
struct MascaraEncontrada {
    QString Vista;
    QString Campos;
    QString Condicion;
};

// The first record whose view name (NUL and character 255 removed, blanks
// trimmed) equals vista trimmed, letters compared without regard to case.
// No mask when the file is missing, hidden or cannot be opened; a record
// that cannot be read is skipped.
std::optional<MascaraEncontrada> BuscarMascara(const QString& ruta, const QString& vista);

// The column list of a stored Campos: "|" to ",", blanks trimmed, one leading
// and one trailing comma removed; blank gives "*".
QString ListaCamposMascara(const QString& campos);

}  // namespace lookup
