// The state of one run of the invoice print-table builder, shared by its row
// steps: the call's parameters and settings, the current document and its
// values, the builder's error rule and its cancel question.
//
// Error rule: a step that fails is passed over and the run goes on with the
// next one; every failure is written to the program's error log under the
// routine name "GeneraAuxiliarComprobantes" and counted (Completo() false),
// but the document still prints. A failed condition counts as false. The one
// failures that stop the run are a database kept locked by another program
// (base_ocupada.h), which raises BaseBloqueada at once, and a fault of the
// database itself (falla_base.h), which raises BaseConFalla.
//
// The rows are written one statement each inside one transaction of the
// main connection, so that the workstation's rows change at once and each
// row costs no commit of its own. A failing statement fails alone. The
// transaction is committed before every question to the operator (Preguntar)
// and opened again afterwards, so no lock is held while a dialog waits.
#pragma once

#include "db/statement_builders.h"
#include "platform/ado/ado.h"
#include "platform/runtime/err.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Raised when the operator answers Yes to the cancel question: the builder
// leaves at once. Not an error, so no step passes it over.
struct ImpresionCancelada {};

// Raised when a statement failed because another program kept the database
// locked past the command time-out: the builder rolls back and stops. Not an
// error either, so no step passes it over.
struct BaseBloqueada {};

// Raised when a fault of the database itself (falla_base.h) stopped the
// operator's action: the builder rolls back and stops; the operator has been
// told once.
struct BaseConFalla {};

class ImpresionComprobantes {
public:
    static constexpr const char* kRutina = "GeneraAuxiliarComprobantes";

    // ---- the call ------------------------------------------------------------
    QString TC;                         // four-character type code of the current document
    std::int16_t RenglonesTitulo = 3;   // rows of every section-title block
    QString IdTarea;                    // a task code prints that task alone
    QString ClaveEquipo;                // the workstation key of every row (clave_equipo.h)
    QString PosicionLogo = QStringLiteral("NO");  // "NO", "IZ" (left) or "CE" (centre)
    bool NoMostrarImportesEnOT = false; // work-order task rows hide their hours
    bool CancelacionPedida = false;     // set by the host's cancel request
    db::CamposSQL CamposSQL;            // pair list of the inserts built from pairs
    int ItemsNoImpresos = 0;            // item rows whose insert failed in this run...
    QString FallaItems;                 // ...and the first failure's description

    // ---- the current document ------------------------------------------------
    ado::Recordset* Documento = nullptr;  // its V_MV_CPTE row
    QString Sucursal, Numero, Letra;      // characters 1-4, 5-12 and 13 of its number
    std::int64_t IdComplemento = 0;
    QString CAE;
    bool EsFCE = false;
    QString Moneda = QStringLiteral("1");  // currency code; blank reads "1"
    QString ImporteLetras;                 // the amount in words
    // " WHERE TC = ... AND IDCOMPROBANTE = ... AND IDCOMPLEMENTO = n": the
    // document's rows of a document view.
    QString FiltroComprobante;

    QString IdComprobante() const { return Sucursal + Numero + Letra; }
    // A column of the document's V_MV_CPTE row, read directly (a NULL stays
    // NULL). Raises error 91 when there is no current document.
    rt::Variant CampoDocumento(const QString& nombre) const;
    // The per-document values back to their empty state, so that a failed
    // read never shows the previous document's value.
    void ReiniciarDocumento();
    // Sets the document's number and complement and FiltroComprobante.
    void FijarDocumento(const QString& idComprobante, std::int64_t idComplemento);

    // ---- statements ------------------------------------------------------------
    // A text as a statement literal (apostrophes doubled).
    static QString Literal(const QString& texto);
    // "USUARIO = key AND TC = ... AND IDCOMPROBANTE = ... AND IDCOMPLEMENTO = n":
    // the current document's rows of AUX_MV_CPTE at this workstation.
    QString CondicionFilas() const;
    // The first columns of every row: "USUARIO,TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO"
    // and their values for the row kind tipo.
    static QString ColumnasClave();
    QString ValoresClave(const QString& tipo) const;
    // A new row of the table (AUX_MV_CPTE, AUX_MV_CPTEQR) added through the
    // updatable recordset rs, with USUARIO, TC and IDCOMPROBANTE of the
    // current document set; AUX_MV_CPTE rows get IDCOMPLEMENTO and TIPO too.
    // Its values go in bound: the caller sets the rest and calls Update.
    void NuevaFila(ado::Recordset& rs, const QString& tabla, const QString& tipo = QString()) const;
    // Runs an action statement through the database object; a failure is
    // logged (a lock time-out raises BaseBloqueada). Returns whether it ran.
    bool Ejecutar(const QString& sql, const QString& paso);

    // ---- error rule --------------------------------------------------------------
    // Runs f(); a runtime error (or another failure of the step) is logged and
    // passed over. Returns whether f ran to its end. The cancel answer, a
    // locked database and the end of the program pass through.
    template <class F>
    bool Paso(const QString& paso, F&& f) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const rt::RuntimeError& e) {
            RegistrarFallo(e, paso);
        } catch (const std::exception& e) {
            if (EsFinDelPrograma(e)) throw;
            RegistrarFallo(rt::RuntimeError(0, QString::fromLocal8Bit(e.what())), paso);
        }
        return false;
    }
    // A condition read under the error rule: false when its test fails.
    template <class F>
    bool Condicion(const QString& paso, F&& prueba) {
        bool resultado = false;
        Paso(paso, [&] { resultado = std::forward<F>(prueba)(); });
        return resultado;
    }
    // Writes the failure to the error log and counts it; a lock time-out
    // then raises BaseBloqueada, a fault of the database BaseConFalla.
    void RegistrarFallo(const rt::RuntimeError& error, const QString& paso);
    bool Completo() const { return fallos_ == 0; }
    int Fallos() const { return fallos_; }

    // ---- transaction and operator questions -----------------------------------------
    // Opens the run's transaction (without one when it cannot be opened; a
    // lock time-out raises BaseBloqueada).
    void IniciarTransaccion();
    // Commits it; a failed commit is logged (a lock time-out raises
    // BaseBloqueada with the transaction still open). Nothing when none is open.
    void TerminarTransaccion();
    // Rolls it back, whatever fails. Nothing when none is open.
    void DeshacerTransaccion();
    // A message box asked with the rows written so far committed.
    int Preguntar(const QString& mensaje, int estilo, const QString& titulo);
    // Where a row loop may stop: takes up the host's cancel request and, when
    // one is pending, asks "-Desea Cancelar el Proceso?". Yes raises
    // ImpresionCancelada; No goes on.
    void PreguntaCancelar();

private:
    static bool EsFinDelPrograma(const std::exception& e);
    int fallos_ = 0;
    // The literals of the key columns, kept while the key stays the same.
    mutable QString claveLiterales_;
    mutable QString claveDe_;
    bool enTransaccion_ = false;
};

// The host's cancel request (for instance the progress banner's cancel
// button), polled where the builder's row loops may stop. Empty: none.
void FijarSolicitudCancelacion(std::function<bool()> solicitud);
