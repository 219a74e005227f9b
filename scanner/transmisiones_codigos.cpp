#include "scanner/transmisiones_codigos.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/falla_base.h"
#include "frame/config.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"
#include "scanner/listado_carpeta.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <set>

namespace {

const QString kRutina = QStringLiteral("GeneraTxt_TransmisionesCodigos");

bool caracterProhibido(QChar c) {
    static const QString prohibidos = QStringLiteral("<>:\"/\\|?*");
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || prohibidos.contains(c);
}

std::optional<QDate> fechaDe(const rt::Variant& v) {
    if (v.kind() == rt::Variant::Kind::Date) {
        const QDate d = rt::ToQDate(v.toDate());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    if (v.isText()) {  // an engine that hands dates over as ISO text
        const QString t = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (d.isValid()) return d.date();
        const QDate f = QDate::fromString(t.left(10), Qt::ISODate);
        if (f.isValid()) return f;
    }
    return std::nullopt;
}

std::vector<FilaTransmision> leerPendientes(bool& leido) {
    std::vector<FilaTransmision> filas;
    QString sql = QStringLiteral("select * from mv_transmisionescodigos where procesado = 0 order by zona , fechahora desc");
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    leido = rs.State() == ado::adStateOpen;
    if (!leido) return filas;
    while (!rs.EOF()) {
        FilaTransmision f;
        f.id = rs["Id"].Value().toInt64();
        const rt::Variant zona = rs["Zona"].Value();
        if (!zona.isNull()) f.zona = zona.toString();
        f.codigo = suite::gUtilidades().ValorSinNulo(rs["Codigo"].Value()).toString().trimmed();
        f.fecha = fechaDe(rs["fechahora"].Value());
        filas.push_back(std::move(f));
        rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
    return filas;
}

void escribirArchivo(const QString& carpetaConBarra, const ArchivoZona& a) {
    const QDir carpeta(carpetaConBarra);
    // A file of the same name in another letter case is the one replaced.
    const QString existente = rt::FindFileNoCase(carpeta.absolutePath(), a.nombre);
    const QString ruta = existente.isEmpty() ? QFileInfo(carpetaConBarra + a.nombre).absoluteFilePath() : existente;
    if (QFileInfo(ruta).absolutePath() != carpeta.absolutePath())
        throw rt::RuntimeError(rt::errBadFileName, QStringLiteral("Nombre de archivo no válido: ") + a.nombre);
    QByteArray datos;
    for (const QString& l : a.lineas) {
        datos += rt::EncodeAnsi(l);
        datos += "\r\n";
    }
    try {
        rt::SaveFileAtomic(ruta, datos);
    } catch (const rt::RuntimeError& e) {
        // The operator is told the file, its folder and the cause.
        throw rt::RuntimeError(e.Number,
                               QStringLiteral("No se pudo escribir el archivo %1 en la carpeta %2: %3.\r\n"
                                              "Los códigos de las zonas que no se escriban quedan pendientes "
                                              "para la próxima exportación.")
                                   .arg(QFileInfo(ruta).fileName(), carpetaConBarra, e.Description.trimmed()),
                               e.Source);
    }
}

// Marks the rows written, in one transaction; reports the first provider
// error and leaves every row pending when a statement fails. A fault of the
// database itself (at the begin, an update or the commit) has been told once
// and has stopped the action (falla_base.h): nothing more is said here.
void marcarProcesados(const std::vector<std::int64_t>& ids) {
    if (ids.empty() || db::AccionDetenida()) return;
    DB_Dll& db = gDB();
    auto deshacer = [&] {
        try {
            if (db.gCnn.transactionDepth() > 0) db.gCnn.RollbackTrans();
        } catch (const rt::RuntimeError&) {
        }
    };
    try {
        db.gCnn.BeginTrans();  // waits for another program's lock up to the command time-out
    } catch (const rt::RuntimeError& e) {
        if (!db::DetenerPorFallaDeBase(e, db)) ui::MsgBox(e.Description, ui::vbOKOnly);
        return;
    }
    for (size_t desde = 0; desde < ids.size(); desde += 500) {
        QStringList lista;
        for (size_t i = desde; i < std::min(ids.size(), desde + 500); ++i) lista << QString::number(ids[i]);
        QString sql = QStringLiteral("update mv_transmisionescodigos set procesado = 1 where procesado = 0 and Id in (") +
                      lista.join(QLatin1Char(',')) + QLatin1Char(')');
        db.gCnn.Errors().Clear();
        db.EjecutaConsultaSQL(sql);
        if (db::AccionDetenida()) {
            deshacer();
            return;
        }
        if (db.gCnn.Errors().Count() > 0) {
            const QString descripcion = db.gCnn.Errors().Item(0).Description;
            deshacer();
            ui::MsgBox(descripcion, ui::vbOKOnly);
            return;
        }
    }
    try {
        db.gCnn.CommitTrans();
    } catch (const rt::RuntimeError& e) {
        const bool falla = db::DetenerPorFallaDeBase(e, db);
        deshacer();
        if (!falla) ui::MsgBox(e.Description, ui::vbOKOnly);
    }
}

void avisarPendientes(const PlanExportacion& plan) {
    QStringList motivos;
    if (plan.sinZona > 0) motivos << QStringLiteral("%1 código(s) sin zona").arg(plan.sinZona);
    if (plan.sinFecha > 0) motivos << QStringLiteral("%1 código(s) sin fecha válida").arg(plan.sinFecha);
    if (!plan.zonasInvalidas.isEmpty())
        motivos << QStringLiteral("zonas sin un nombre de archivo válido: ") + plan.zonasInvalidas.join(QStringLiteral(", "));
    if (motivos.isEmpty()) return;
    ui::MsgBox(QStringLiteral("Quedan códigos pendientes que no se exportaron:\n") + motivos.join(QLatin1Char('\n')),
               ui::vbOKOnly | ui::vbExclamation);
}

}  // namespace

QString NombreArchivoZona(const QString& zona) {
    const suite::Utilidades& u = suite::gUtilidades();
    QString n;
    for (QChar c : zona.trimmed())
        if (!caracterProhibido(c)) n += c;
    n = u.LimpiarTexto(n);
    for (const char* c : {" ", ".", ","}) n = u.Reemplazar(n, QString::fromLatin1(c), QStringLiteral("_"));
    for (QChar& c : n)
        if (c.isSpace()) c = QLatin1Char('_');
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return {};
    return n + QStringLiteral(".txt");
}

PlanExportacion ArmarArchivosZona(const std::vector<FilaTransmision>& filas) {
    PlanExportacion plan;
    std::map<QString, size_t> porNombre;  // file name in lower case -> index in plan.archivos
    for (const FilaTransmision& f : filas) {
        const QString zona = f.zona ? f.zona->trimmed() : QString();
        if (zona.isEmpty()) {
            ++plan.sinZona;
            continue;
        }
        const QString nombre = NombreArchivoZona(zona);
        if (nombre.isEmpty()) {
            if (!plan.zonasInvalidas.contains(zona)) plan.zonasInvalidas << zona;
            continue;
        }
        if (!f.codigo.isEmpty() && !f.fecha) {
            ++plan.sinFecha;
            continue;
        }
        auto [it, nuevo] = porNombre.try_emplace(nombre.toLower(), plan.archivos.size());
        if (nuevo) plan.archivos.push_back({nombre, {}, {}});
        ArchivoZona& a = plan.archivos[it->second];
        if (!f.codigo.isEmpty()) a.lineas << f.codigo + QLatin1Char(',') + f.fecha->toString(QStringLiteral("dd/MM/yyyy"));
        a.ids.push_back(f.id);
    }
    return plan;
}

void GeneraTxt_TransmisionesCodigos() {
    // 1. The folder as stored (a missing key reads as a blank).
    const suite::Utilidades& u = suite::gUtilidades();
    const QString carpetaTexto = CarpetaLocal(Cfg(QStringLiteral("RutaArchivosScaners"), QString(), QStringLiteral("DATOS")).trimmed());
    // What saves of the folder's files that never ended left there (a copy
    // of the program killed half-way) goes, whether or not its zone has codes
    // pending now; what another running copy is writing stays.
    if (!carpetaTexto.isEmpty()) rt::RemoveLeftoverTemporaries(u.CarpetaConBarra(carpetaTexto));

    // 2-3. The pending rows, newest first within each zone.
    bool leido = false;
    const std::vector<FilaTransmision> filas = leerPendientes(leido);
    if (filas.empty()) return;
    if (carpetaTexto.isEmpty()) {
        ui::MsgBox(QStringLiteral("No está configurada la carpeta de archivos de escáner (RutaArchivosScaners): "
                                  "los códigos pendientes no se exportaron."),
                   ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    const QString carpeta = u.CarpetaConBarra(carpetaTexto);

    // 4. Every zone file once, complete or not at all; a zone whose file
    // cannot be written keeps its codes pending. The first failure of each
    // cause is put to the operator: Retry writes that zone again, Ignore goes
    // on with the next zones, Abort stops. A later zone that fails for a
    // cause already ignored (a full disk fails them all) is passed over
    // without asking again.
    const PlanExportacion plan = ArmarArchivosZona(filas);
    std::vector<std::int64_t> escritos;
    std::set<long> ignoradas;
    for (const ArchivoZona& a : plan.archivos) {
        const db::Paso paso = db::EjecutarPaso([&] { escribirArchivo(carpeta, a); },
                                               [&](const rt::RuntimeError& e) {
                                                   if (ignoradas.count(e.Number)) return db::kRespuestaIgnorar;
                                                   const int respuesta = u.MostrarError(e, ui::vbAbortRetryIgnore, kRutina);
                                                   if (respuesta == db::kRespuestaIgnorar) ignoradas.insert(e.Number);
                                                   return respuesta;
                                               });
        if (paso == db::Paso::Hecho) escritos.insert(escritos.end(), a.ids.begin(), a.ids.end());
        if (paso == db::Paso::Salir) break;
    }

    // 5. Only the rows of the files written become processed.
    marcarProcesados(escritos);
    if (!db::AccionDetenida()) avisarPendientes(plan);
}
