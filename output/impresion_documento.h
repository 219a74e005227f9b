// The state of one document print (imprimir_comprobante.h) shared by its
// steps: the call's parameters, the company data, the formulas, the printer
// settings, the templates of the copies and the copy being printed. Each
// statement runs under the routine's error rule; the operator's choice to
// leave unwinds the whole print.
#pragma once

#include "output/nombre_reporte.h"
#include "output/pasos_salida.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace report { class ImpresorReportes; }

class ImpresionDocumento {
public:
    ImpresionDocumento(QStringList& orden, QString& seleccion, QStringList& extra, int& destino, int& todos,
                       QString& fecha, QString& formulario, int& contable, int& unaCopia)
        : OrdenCampos(orden), FormulaSeleccion(seleccion), FormulasExtra(extra), Destino(destino),
          ImprimeTodos(todos), Fecha(fecha), Formulario(formulario), EsContable(contable), UnaCopia(unaCopia),
          formulaDelLlamador_(!seleccion.trimmed().isEmpty()) {}

    // ---- the call --------------------------------------------------------------
    QString TC, IdComprobante, IdComplemento;
    QString NombreCpte;       // the report key, then the template chosen
    QString ClaveRecibida;    // the report key as received
    QStringList& OrdenCampos;
    QString& FormulaSeleccion;
    QStringList& FormulasExtra;
    int& Destino;
    int& ImprimeTodos;
    QString& Fecha;
    QString& Formulario;
    int& EsContable;
    int& UnaCopia;

    // ---- what the first half settles -------------------------------------------
    QString Letra;
    bool EsStock = false;
    bool EsElectronico = false;
    QString RazonSocial, Cuit, InicioActividades, IngresosBrutos, CondicionIva, PDV, Domicilio;
    QStringList Formulas{QString()};             // always ends with one empty element
    std::array<QString, 4> FormulasDireccion;    // address formulas of the "T3" and "LQ" reports
    QString Impresora;                           // "name|port"
    std::int32_t Copias = 0;
    std::int32_t Lineas = 0;
    QString DestinoDefault;
    RutasReporte Rutas;

    // ---- the copy being printed ----------------------------------------------------
    QString Titulo;  // "ORIGINAL", "DUPLICADO", "TRIPLICADO"

    // Runs both halves; the operator leaving ends it quietly.
    void Imprimir();

    // ---- the first half (impresion_documento.cpp) -----------------------------------
    // False when the document went to the journal-entry print.
    bool Preparar();
    // The selection formula and the templates per type (seleccion_documento.cpp).
    void SeleccionYReporte();

    // ---- the second half (copias_documento.cpp) -----------------------------------
    void ImprimirCopias();
    // An order note's lines again per category printer, after a copy printed
    // with the template `ruta` (notas_pedido_categoria.cpp).
    void ImprimirPorCategorias(const QString& ruta);

    // ---- helpers ------------------------------------------------------------------------
    // Runs one statement under the error rule; leaving unwinds the print.
    template <class F>
    void Paso(F&& f) {
        if (!paso_(std::forward<F>(f))) throw Salir{};
    }
    // The same for a statement the print cannot do without (the terms that
    // restrict the selection to the document and the workstation): when it
    // fails, nothing prints, whatever the operator answers (Ignore included).
    template <class F>
    void PasoObligatorio(F&& f) {
        bool hecho = false;
        Paso([&] {
            std::forward<F>(f)();
            hecho = true;
        });
        if (!hecho) throw Salir{};
    }
    // TC as received, compared without regard to letter case.
    bool TipoEs(std::initializer_list<const char*> tipos) const;
    // TC trimmed, compared likewise.
    bool TipoRecortadoEs(std::initializer_list<const char*> tipos) const;
    // Appends a formula assignment to the run's formulas.
    void AgregarFormula(const QString& formula);
    // Appends a term to the selection formula (" AND " between terms). The
    // caller's own formula is put in parentheses before the first term joins
    // it, so that an OR in it keeps its meaning.
    void AgregarTermino(const QString& termino);
    // The workstation key of the work rows.
    QString ClaveEquipo() const;
    report::ImpresorReportes& Impresor() const;

private:
    struct Salir {};
    PasosSalida paso_{QStringLiteral("ImprimirComprobante")};
    bool formulaDelLlamador_;  // FormulaSeleccion still holds the caller's formula alone
};

// A value between apostrophes, its apostrophes doubled: how every value
// enters a selection formula or a formula assignment.
QString EntreApostrofes(const QString& valor);

// The same for a complement: a whole number written bare; anything else is
// an error (13), so no text reaches the formula unquoted.
QString ComplementoEnFormula(const QString& complemento);

// True when `texto` is one of `lista`, letter case ignored.
bool EsUnoDe(const QString& texto, std::initializer_list<const char*> lista);
