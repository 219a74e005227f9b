// Small shared routines: money and hours formatting, date patterns, path
// completion, file tests, the regional decimal separator, the server clock,
// opening a file with its program, and an apostrophe test.
#pragma once

#include "db/by_ref.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// Formats an amount. Decimales: -3 returns the text unchanged, -1 takes the
// session's number of decimals, 0 the locale's currency digits, -2 none, any
// other value that many. A width above 0 right-aligns (25 at most; the
// caller's width is lowered too). An invalid decimals code raises error 5.
QString FmtMoneda(QString Importe, int Decimales, bool ConSeparador, db::Ref<std::int16_t> Ancho = std::int16_t(0));

// Minutes as hours and minutes ("25:00") with the configured separator, or
// as decimal hours ("1.50") when the separator is ".".
QString SeparadorHora(double Minutos, db::Ref<std::int32_t> Horas = std::int32_t(0),
                      db::Ref<std::int32_t> Resto = std::int32_t(0), bool DosPuntos = false);

QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"

// A file name completed with the program folder when relative; a folder name
// ends with a separator. Two characters or fewer give "".
QString RutaCompleta(const QString& Nombre);

// The file exists and may be read, asked without opening it (ArchivoExiste
// first removes quotes).
bool ExisteArchivo(const QString& Nombre);
bool ArchivoExiste(const QString& Nombre);

// "," or "." as the regional settings write decimals.
QString SeparadorDecimal();

// The database server's date and time to the second; the workstation's when
// the server gives no row or cannot be asked.
QDateTime FechaServidor();

// Opens a document or web address with its associated program.
void AbrirArchivoExterno(QString Archivo, bool Minimizado);

bool TieneApostrofe(const QString& Texto);

namespace rt {
class RuntimeError;
}

// A failure's description naming the file or folder it concerns: when its
// source is a path that the description does not already name, ": " and
// that path follow ("Permiso denegado: /home/ana/demo/data").
QString DescripcionConRuta(const rt::RuntimeError& e);
