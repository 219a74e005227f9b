// One of two programs working at once on the demo installation of
// PLANTA_HOME, as an operator would drive the scanner window:
//
//   programa_par preparar          builds the demo installation and starts once
//   programa_par exportar <rondas> per round: new pending codes of zone R<n>,
//                                  "Recargar" (zone export and listing), the
//                                  zone file read back, a scanner file loaded
//   programa_par remito <rondas>   per round: a scanner file loaded and its
//                                  delivery note printed to PDF ("&Ver Remito")
//
// Writes one line per round on standard output ("zona R<n> <codes>",
// "filas <n>", "remito <documents> <work rows> <pdf ok>"), every box the
// program shows on standard error, and ends with 0 when no box was shown.
#include "app/arranque.h"
#include "db/db_dll.h"
#include "platform/report/impresor_qt.h"
#include "platform/runtime/ansi.h"
#include "platform/ui/scripted_operator.h"
#include "printtables/invoices/clave_equipo.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner/list_view.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

const QString kArchivo = QStringLiteral("LECTURA_20250312_01.txt");
const QString kRemito = QStringLiteral("000100000012R");

void linea(const QString& texto) {
    std::fputs((texto + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class ImpresorContado : public report::ImpresorQt {
public:
    int documentos = 0;

protected:
    void imprimir(const report::PedidoReporte& p, const QList<report::AsignacionFormula>& f) override {
        ImpresorQt::imprimir(p, f);
        ++documentos;
    }
};

QString escalar(QString sql) {
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    QString v;
    if (rs.State() == ado::adStateOpen && !rs.EOF()) v = rs.Fields().Item(0).Value().toString();
    gDB().CierraRecordset(rs);
    return v;
}

void cargarArchivo(frmListadoArchivos& v) {
    const ListViewModel& archivos = v.lstArchivos->lista();
    for (int i = 1; i <= archivos.Count(); ++i)
        if (archivos.Item(i).Text == kArchivo) v.lstArchivos->SelectRow(i);
    v.lstArchivos_Click();
}

void exportar(frmListadoArchivos& v, int ronda) {
    QString sql = QStringLiteral("INSERT INTO mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) VALUES ");
    for (int k = 1; k <= 5; ++k)
        sql += QStringLiteral("%1('R%2', 'C%2-%3', GETDATE(), 0)").arg(k > 1 ? QStringLiteral(", ") : QString()).arg(ronda).arg(k);
    gDB().gCnn.Errors().Clear();
    gDB().EjecutaConsultaSQL(sql);
    if (gDB().gCnn.Errors().Count() > 0) linea(QStringLiteral("error ") + gDB().gCnn.Errors().Item(0).Description);
    v.cmdRecargar_Click();
    QStringList codigos;
    const QString carpeta = v.txtRuta->text().trimmed();
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("R%1.txt").arg(ronda));
    if (QFile::exists(archivo))
        for (const QString& l : rt::ReadLines(archivo))
            if (!l.isEmpty()) codigos << l.section(QLatin1Char(','), 0, 0);
    codigos.sort();
    linea(QStringLiteral("zona R%1 %2").arg(ronda).arg(codigos.join(QLatin1Char('|'))));
    cargarArchivo(v);
    linea(QStringLiteral("filas %1").arg(v.lstListado->lista().Count()));
}

void remito(frmListadoArchivos& v, ImpresorContado& qt) {
    cargarArchivo(v);
    const ListViewModel& filas = v.lstListado->lista();
    int fila = 0;
    for (int i = 1; i <= filas.Count(); ++i)
        if (filas.Item(i).columna(13) == kRemito) fila = i;
    if (fila == 0) {
        linea(QStringLiteral("error el remito no está en la lista"));
        return;
    }
    v.lstListado->SelectRow(fila);
    const int antes = qt.documentos;
    v.CmdVer->click();
    const QString pdf = qt.UltimaSalida().archivo;
    const bool completo = qt.documentos > antes && support::PdfText(pdf).contains(QStringLiteral("Cuarto trasero"));
    const QString filasAux = escalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = '%1' AND IDCOMPROBANTE = '%2'")
                                         .arg(ClaveEquipoImpresion(), kRemito));
    linea(QStringLiteral("remito %1 %2 %3").arg(qt.documentos - antes).arg(filasAux).arg(completo ? "pdf" : "sin-pdf"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString rol = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const int rondas = argc > 2 ? std::atoi(argv[2]) : 1;
    ui::ScriptedOperator op;
    op.defaultBoxAnswer = ui::vbOK;
    ui::ScopedOperator instalado(op);
    ImpresorContado qt;
    report::InstalarImpresor(&qt);
    int codigo = 0;
    try {
        std::unique_ptr<frmListadoArchivos> ventana =
            Arrancar(rol == QLatin1String("preparar") ? QStringList{QStringLiteral("--demo")} : QStringList{}, QString());
        if (!ventana) return 4;
        for (int ronda = 1; ronda <= rondas; ++ronda) {
            if (rol == QLatin1String("exportar")) exportar(*ventana, ronda);
            else if (rol == QLatin1String("remito")) remito(*ventana, qt);
        }
        ventana.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ended: %s\n", e.what());
        codigo = 5;
    }
    report::InstalarImpresor(nullptr);
    for (const ui::AskedBox& b : op.boxes) std::fprintf(stderr, "box: %s\n", b.prompt.toUtf8().constData());
    if (!op.boxes.empty() && codigo == 0) codigo = 3;
    DB_Dll& db = gDB();
    if (db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
    return codigo;
}
