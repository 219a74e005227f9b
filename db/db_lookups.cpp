// Small questions about one table: does a row exist, the value of one field,
// the greatest or smallest value of a column.
#include "db/db_dll.h"

#include "db/failing_step.h"
#include "db/falla_base.h"
#include "db/sql_literals.h"
#include "db/sql_text.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/operator.h"

#include <QDateTime>

using namespace db;

namespace {

// Compared after the counter is raised, so counts 1 and 2 repeat the step and count 3 brings up
// the box.
constexpr int kLimiteIntentos = 3;
const QString kArticulos = QStringLiteral("V_MA_ARTICULOS");
// The leading blank is needed: BuscaMaximo joins this text directly after " and".
const QString kSinCeros = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");

// Keeps a value inside its quoted literal: A'1 becomes A''1, which the engine reads back as A'1.
QString Doblar(QString v) { return v.replace(QLatin1Char('\''), QStringLiteral("''")); }

// A field value as text; Null reads as an empty text.
QString SinNulo(const rt::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// MAX or MIN over no rows yields one row holding Null, so an empty table gives 0 here rather than
// Null.
rt::Variant Numero(const rt::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0.0;
    if (v.isNumeric()) return v.toDouble();
    return rt::Val(v.toString());
}

// The state is tested first because BOF and EOF cannot be read on a closed recordset.
bool HayFila(const ado::Recordset& rs) { return rs.State() == ado::adStateOpen && !rs.BOF() && !rs.EOF(); }

// A date every engine reads the same whatever its language settings: ISO
// 8601 with the time, 'yyyy-mm-ddThh:mm:ss'. A value already written as a
// quoted date ('14/12/2026') is read without its apostrophes. Any other value
// goes in as a quoted text with its apostrophes doubled, whatever it starts
// with, so that no value can close the literal.
QString LiteralFecha(const QString& valor) {
    const QString v = valor.trimmed();
    // The size test keeps a lone apostrophe from counting as both the opening and the closing one,
    // which would ask mid for a negative length.
    const bool entreApostrofos = v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''));
    bool ok = false;
    const rt::Date d = rt::ParseDate(entreApostrofos ? v.mid(1, v.size() - 2).trimmed() : v, &ok);
    if (!ok) return QLatin1Char('\'') + Doblar(v) + QLatin1Char('\'');
    return QLatin1Char('\'') + rt::ToQDateTime(d).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
}

// The existence test of a text value without a condition; the value stands
// in the statement as `literal`.
QString ExisteTexto(const QString& Tabla, const QString& Campo, const QString& literal) {
    // Only the column is trimmed here, so callers must trim the value themselves. Both the
    // written-out literal and the "?" of a prepared query come through here, which keeps the two
    // tests identical.
    return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo +
           QStringLiteral(")) =") + literal;
}

}  // namespace

// The shared handler of the existence and value lookups: a lost connection
// is reopened and the step repeated silently twice per call; then, and for
// every other error, the operator answers in the box.
int DB_Dll::manejarErrorBusqueda(const rt::RuntimeError& e, ado::Connection& conn, int& contador) {
    // Asked before anything else: a fault that stops the action must not lead to a reconnection or
    // a second box.
    if (DetenerPorFallaDeBase(e, *this)) return ui::vbAbort;
    // Count comes before Item(0), since an error that did not come from the engine can leave the
    // list empty.
    if (conn.Errors().Count() > 0 && conn.Errors().Item(0).NativeError == ado::nativeConnectionLost) {
        ReintentaConectar();
        // Two attempts go without a notice; from then on each one is preceded by
        // avisoConexionPerdida, and the loop ends only when the connection is open. A reconnection
        // won inside the loop returns without raising contador, so it does not use up a silent
        // repeat.
        if (!gOpenFlag) {
            ReintentaConectar();
            while (!gOpenFlag) {
                avisoConexionPerdida();
                ReintentaConectar();
                if (gOpenFlag) return kRespuestaReintentar;
            }
        }
        // contador belongs to the calling lookup and is shared by all its steps, so the limit
        // holds for the whole call and starts again with the next one.
        ++contador;
        if (contador < kLimiteIntentos) return kRespuestaReintentar;
    }
    return ui::MsgBox(sinSecretos(e.Description), ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
}

// Builds and runs the test behind both public forms. With st it selects all matching rows on
// gDB()'s connection, compares text untrimmed and skips the synonyms; without it, it takes one row
// on this instance's gCnn with the synonym rewrite. A non-empty Condicion replaces the field
// comparison altogether, so Campo, ValorBuscado and Tipodato are then ignored.
bool DB_Dll::existeEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                ado::Recordset* LRCS, const rt::Variant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const QString cabeza = (st ? QStringLiteral("SELECT * FROM ") : QStringLiteral("SELECT TOP 1 * FROM ")) + Tabla;
    const QString dondeCampo = st ? QStringLiteral(" with(nolock)   WHERE ") : QStringLiteral(" with(nolock)  WHERE ");
    QString sql;
    if (Condicion.isEmpty()) {
        switch (CodigoTipo(Tipodato)) {
        case 8:
            // For " A'1 " the st form compares with ' A''1 ', blanks kept, while the other
            // compares the trimmed column with 'A''1'.
            sql = st ? cabeza + dondeCampo + Campo + QStringLiteral(" ='") + Doblar(ValorBuscado) + QStringLiteral("'")
                     : ExisteTexto(Tabla, Campo, QLatin1Char('\'') + Doblar(ValorBuscado.trimmed()) + QLatin1Char('\''));
            break;
        case 7:
            // The value goes in as written, apart from trimming, so the caller must pass a
            // complete date literal with its delimiters. DatosTabla differs here: it builds the
            // literal itself.
            sql = cabeza + dondeCampo + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
            break;
        case 3: case 4: case 5:
            sql = cabeza + dondeCampo + Campo + QStringLiteral(" = ") + TextoNumero(ValorBuscado);
            break;
        default:
            sql = cabeza + dondeCampo + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    } else {
        // "Codigo=1" gets a WHERE put before it. A condition that brings its own must have a blank
        // on both sides of the word, or it is not recognised and a second WHERE is added.
        const QString sep = sqltext::Contiene(Condicion, QStringLiteral(" WHERE ")) ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
        sql = cabeza + (st ? QStringLiteral(" with(nolock)  ") : QStringLiteral(" with(nolock) ")) + sep + Condicion;
    }

    // The st form queries the main connection even when called on another instance.
    ado::Connection& conn = st ? gDB().gCnn : gCnn;
    if (!st) sql = SS_TSinonimos(sql);
    bool encontrado = false;
    int contador = 0;
    auto onError = [&](const rt::RuntimeError& e) { return manejarErrorBusqueda(e, conn, contador); };

    if (!LRCS) {
        const QString fuente = st ? sql : ORACLE_Dicc(sql);
        ado::Recordset rs;
        if (EjecutarPaso([&] { abrirConsulta(rs, fuente, conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified); },
                         onError) == Paso::Salir)
            return encontrado;
        // rs may still be closed at this point; HayFila then answers false and the Close below is
        // skipped.
        encontrado = HayFila(rs);
        if (rs.State() != ado::adStateClosed) rs.Close();
        return encontrado;
    }
    // ADO refuses to open a recordset that is already open, so one the caller reuses is closed
    // first, as a guarded step of its own.
    if (EjecutarPaso([&] { if (LRCS->State() != ado::adStateClosed) LRCS->Close(); }, onError) == Paso::Salir) return encontrado;
    // Read-only, or updatable for a caller that means to change the row.
    const long cursor = SoloLectura ? long(ado::adOpenForwardOnly) : long(ado::adOpenKeyset);
    const long lock = SoloLectura ? long(ado::adLockReadOnly) : long(ado::adLockOptimistic);
    if (EjecutarPaso([&] { abrirConsulta(*LRCS, sql, conn, cursor, lock, ado::adOptionUnspecified); }, onError) == Paso::Salir)
        return encontrado;
    // The recordset stays open on its first row for the caller, who reads it and closes it.
    return HayFila(*LRCS);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS,
                           const rt::Variant& Tipodato, const QString& Condicion, bool SoloLectura) {
    return existeEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS,
                             const rt::Variant& Tipodato, const QString& Condicion, bool SoloLectura) {
    return existeEnTablaComun(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

ado::Command DB_Dll::SentenciaExisteEnTabla(const QString& Tabla, const QString& Campo) const {
    // The "?" stands without apostrophes because the value is supplied at run time and is not part
    // of the text. One command can therefore serve many values of the same table and field.
    return ado::Command(ExisteTexto(Tabla, Campo, QStringLiteral("?")));
}

bool DB_Dll::ExisteEnTabla(ado::Command& Sentencia, const QString& ValorBuscado) {
    // Trimmed here because the query trims only the column; a value with outer blanks would
    // otherwise match nothing.
    const std::vector<rt::Variant> valores{rt::Variant(ValorBuscado.trimmed())};
    int contador = 0;
    auto onError = [&](const rt::RuntimeError& e) { return manejarErrorBusqueda(e, gCnn, contador); };
    ado::Recordset rs;
    Paso paso;
    if (EsOracle()) {
        // The value is written in first, then synonyms, then the Oracle dictionary, the same order
        // the text lookups use. Sentencia itself is left as it was, unlike in the other branch,
        // where the rewrite is kept in it.
        const QString fuente = ORACLE_Dicc(SS_TSinonimos(Sentencia.textWith(valores)));
        paso = EjecutarPaso(
            [&] { abrirConsulta(rs, fuente, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified); },
            onError);
    } else {
        reescribirSinonimos(Sentencia);
        paso = EjecutarPaso([&] { abrirPreparada(rs, Sentencia, valores, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly); },
                            onError);
    }
    // A query that was given up answers false, just as a missing row does; the caller cannot tell
    // the two apart from the result.
    if (paso == Paso::Salir) return false;
    const bool encontrado = HayFila(rs);
    if (rs.State() != ado::adStateClosed) rs.Close();
    return encontrado;
}

// Returns one field of the first matching row as text. No row and a Null field both give an empty
// text; a query abandoned without IgnoraError, or a connection found closed after it, gives an
// empty Variant instead.
rt::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, Ref<rt::Variant> Tipodato, const QString& Condicion, bool UsaTrim,
                               bool IgnoraError) {
    rt::Variant& tipo = *Tipodato;
    // An apostrophe passed as the type means text. The 8 is written through the reference, so a
    // variable passed by the caller changes too.
    if (tipo.isText() && tipo.toString() == QLatin1String("'")) tipo = 8;
    QString comparacion;
    const QString donde = QStringLiteral(" with(nolock)  WHERE ");
    switch (CodigoTipo(tipo)) {
    case 8:
        // Trimming applies to both sides or to neither: with UsaTrim " A1 " finds a stored "A1 ";
        // without it the value is sent with its blanks.
        comparacion = UsaTrim ? donde + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") + Doblar(ValorBuscado.trimmed()) +
                                    QStringLiteral("' ")
                              : donde + Campo + QStringLiteral(" ='") + Doblar(ValorBuscado) + QStringLiteral("' ");
        break;
    case 7:
        comparacion = donde + Campo + QStringLiteral(" = ") + LiteralFecha(ValorBuscado) + QStringLiteral(" ");
        break;
    case 3: case 4: case 5:
        comparacion = donde + Campo + QStringLiteral(" = ") + TextoNumero(ValorBuscado);
        break;
    default:
        comparacion = donde + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + comparacion;
    // Joined to the field comparison with AND, so Condicion must not carry its own WHERE, and an
    // OR inside it needs parentheses, since AND binds tighter.
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND ") + Condicion;

    rt::Variant resultado;
    int contador = 0;
    ado::Recordset rs;
    auto onError = [&](const rt::RuntimeError& e) -> int {
        if (IgnoraError) {
            // Set before returning so that leaving at the failed step hands back an empty text
            // rather than an empty Variant.
            resultado = QString();
            return 0;
        }
        return manejarErrorBusqueda(e, gCnn, contador);
    };
    // The query is prepared as AbrirRecordset prepares it (synonyms, Oracle),
    // but a failure comes to this routine's own handler, so that IgnoraError
    // can answer it without any box.
    sql = SS_TSinonimos(sql);
    const QString fuente = EsOracle() ? ORACLE_Dicc(sql) : sql;
    if (EjecutarPaso([&] { abrirConsulta(rs, fuente, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified); },
                     onError) == Paso::Salir)
        return resultado;
    ui::DoEventsWithoutInput();  // as after any query: input stays queued
    // The events just run may have changed the connection's state, so the flag is checked again
    // before the row is read.
    if (!gOpenFlag) return rt::Variant();
    EjecutarPaso(
        [&] {
            // Reading and closing form one step, so a CampoDevuelto that the row lacks also ends
            // in onError instead of escaping to the caller.
            resultado = HayFila(rs) ? rt::Variant(SinNulo(rs[CampoDevuelto].Value())) : rt::Variant(QString());
            if (rs.State() != ado::adStateClosed) rs.Close();
        },
        onError);
    return resultado;
}

// Runs the query once, or twice when the zero rule for articles applies. Errors are not handled
// here and reach the caller as exceptions. Condicion is given without the word WHERE.
rt::Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const rt::Variant& Tipo,
                                Ref<rt::Variant> Condicion) {
    rt::Variant& condicion = *Condicion;
    for (;;) {
        const QString cond = SinNulo(condicion).trimmed();
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
        ado::Recordset rs;
        abrirConsulta(rs, sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified);
        if (!HayFila(rs)) return rt::Variant();
        rs.MoveFirst();
        const rt::Variant mayor = rs[QStringLiteral("MAYOR")].Value();
        rs.Close();
        // In the article master, ids beginning with "0" are left out (once:
        // the clause would not change the maximum of another field).
        if (QueTabla.trimmed().compare(kArticulos, Qt::CaseInsensitive) == 0 &&
            SinNulo(mayor).trimmed().startsWith(QLatin1Char('0')) && !SinNulo(condicion).contains(kSinCeros.trimmed(), Qt::CaseInsensitive)) {
            // The clause is written back through the reference, so the caller's condition changes:
            // "activo=1" becomes "activo=1 and substring(...)<>'0'". Finding it there on the
            // second pass is what ends the loop. If no other ids remain, MAX is Null and the
            // result is 0.
            condicion = SinNulo(condicion).isEmpty() ? kSinCeros : SinNulo(condicion) + QStringLiteral(" and") + kSinCeros;
            continue;
        }
        // A date maximum comes back as the engine gave it, with Null as an empty text; other types
        // are turned into a number, so a text code loses its letters and leading zeros.
        if (CodigoTipo(Tipo) == 7) return mayor.isNull() ? rt::Variant(QString()) : mayor;
        return Numero(mayor);
    }
}

// Tipo has no influence: the minimum is returned as a number even for a date or text column, and
// as 0 when no row matches.
rt::Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const rt::Variant&, const rt::Variant& Condicion) {
    const QString cond = SinNulo(Condicion).trimmed();
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla + QStringLiteral("  with(nolock) ");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    ado::Recordset rs;
    abrirConsulta(rs, sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified);
    if (!HayFila(rs)) return rt::Variant();
    const rt::Variant menor = rs[QStringLiteral("MENOR")].Value();
    rs.Close();
    return Numero(menor);
}

// Returns the greatest code in use as a number, not the next free one; 0 means that no row matched
// or that the greatest is itself 0. Unlike BuscaMaximo it has no zero rule for articles and
// ignores the type.
rt::Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const rt::Variant&, const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    ado::Recordset rs;
    abrirConsulta(rs, sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adOptionUnspecified);
    if (!HayFila(rs)) return rt::Variant();
    const rt::Variant mayor = rs[QStringLiteral("MAYOR")].Value();
    rs.Close();
    return Numero(mayor);
}
