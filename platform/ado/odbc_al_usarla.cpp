// The ODBC driver manager is opened the first time an ODBC connection asks
// it something, not with the program: a start on the embedded engine never
// loads it (nor the library it brings). The functions the engines call
// directly are defined here with the manager's own declarations and forward
// to it; an ODBC handle only exists once the toolkit's ODBC driver has loaded
// the manager, so without it they fail as for an invalid handle, and the
// diagnostics name the manager and the loader's reason.
#include <sql.h>
#include <sqlext.h>

#include "platform/runtime/al_usarla.h"

#include <algorithm>

#ifndef PLANTA_ODBC_SONAME
#define PLANTA_ODBC_SONAME "libodbc.so"
#endif

namespace {

PLANTA_BIBLIOTECA_AL_USARLA(gestor, PLANTA_ODBC_SONAME)

// Without the manager, the one diagnostic record: state IM003 (the driver
// could not be loaded) and the manager's absence.
SQLRETURN SinGestor(SQLSMALLINT RecNumber, SQLWCHAR* Sqlstate, SQLINTEGER* NativeError, SQLWCHAR* MessageText,
                    SQLSMALLINT BufferLength, SQLSMALLINT* TextLength) {
    if (RecNumber != 1) return SQL_NO_DATA;
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const QString texto = planta::al_usarla::Ausente(gestor(), QStringLiteral("del gestor ODBC"));
    if (Sqlstate) std::copy_n(u"IM003", 6, reinterpret_cast<char16_t*>(Sqlstate));
    if (NativeError) *NativeError = 0;
    if (TextLength) *TextLength = SQLSMALLINT(texto.size());
    if (!MessageText || BufferLength <= 0) return SQL_SUCCESS_WITH_INFO;
    const qsizetype n = qMin<qsizetype>(texto.size(), BufferLength - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(texto.utf16()), n, reinterpret_cast<char16_t*>(MessageText));
    MessageText[n] = 0;
    return n < texto.size() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// The manager's function `nombre`, looked up once.
#define PLANTA_ODBC(nombre) PLANTA_AL_USARLA(gestor, nombre)

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLWCHAR* Sqlstate,
                                 SQLINTEGER* NativeError, SQLWCHAR* MessageText, SQLSMALLINT BufferLength,
                                 SQLSMALLINT* TextLength) {
    PLANTA_ODBC(SQLGetDiagRecW);
    return f ? f(HandleType, Handle, RecNumber, Sqlstate, NativeError, MessageText, BufferLength, TextLength)
             : SinGestor(RecNumber, Sqlstate, NativeError, MessageText, BufferLength, TextLength);
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
    PLANTA_ODBC(SQLGetConnectAttr);
    return f ? f(ConnectionHandle, Attribute, Value, BufferLength, StringLength) : SQLRETURN(SQL_INVALID_HANDLE);
}

SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
    PLANTA_ODBC(SQLGetConnectAttrW);
    return f ? f(ConnectionHandle, Attribute, Value, BufferLength, StringLength) : SQLRETURN(SQL_INVALID_HANDLE);
}

SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER StringLength) {
    PLANTA_ODBC(SQLSetConnectAttrW);
    return f ? f(ConnectionHandle, Attribute, Value, StringLength) : SQLRETURN(SQL_INVALID_HANDLE);
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount) {
    PLANTA_ODBC(SQLRowCount);
    return f ? f(StatementHandle, RowCount) : SQLRETURN(SQL_INVALID_HANDLE);
}

}  // extern "C"
