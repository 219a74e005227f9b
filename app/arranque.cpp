#include "app/arranque.h"

#include "app/impresion.h"
#include "db/access_dialog.h"
#include "frame/demo_setup.h"
#include "frame/display.h"
#include "frame/frm_acceso.h"
#include "frame/helpers.h"
#include "frame/instalacion.h"
#include "frame/startup.h"
#include "frame/startup_lookup.h"
#include "frame/startup_suite.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/suite/cifrado.h"
#include "platform/ui/operator.h"
#include "scanner/frm_listado_archivos.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <exception>

int Cifrar() {
    QTextStream entrada(stdin);
    const QString clave = entrada.readLine();
    // The key of the program folder the program itself uses; the operator is
    // told which file that is, and when it was made just now.
    const QString carpeta = rt::ProgramFolder();
    const QString existente = rt::FindFileNoCase(carpeta, QString::fromLatin1(suite::kArchivoClave));
    QTextStream error(stderr);
    try {
        const QString cifrada = frame::CifrarClave(clave);
        const QString archivo = existente.isEmpty() ? carpeta + QString::fromLatin1(suite::kArchivoClave) : existente;
        if (existente.isEmpty())
            error << QStringLiteral("planta: clave de la instalación creada ahora: ") << archivo
                  << QStringLiteral(" (la carpeta del programa se elige con PLANTA_HOME)") << Qt::endl;
        else
            error << QStringLiteral("planta: clave de la instalación: ") << archivo << Qt::endl;
        QTextStream(stdout) << cifrada << Qt::endl;
        return 0;
    } catch (const rt::RuntimeError& e) {
        error << e.Description << Qt::endl;
        return 1;
    }
}

namespace {

// The connection dialog as the database class and the login see it: the
// window itself is built the first time one of them needs it, so a start
// that logs in from its settings never builds it.
class DialogoAccesoAlUsarlo : public db::DialogoAcceso {
public:
    void Cargar(const db::CamposAcceso& campos) override { gFrmAcceso().Cargar(campos); }
    void MostrarModal() override { gFrmAcceso().MostrarModal(); }
    bool Aceptar() const override { return creado_ && gFrmAcceso().Aceptar(); }
    db::CamposAcceso Campos() const override { return gFrmAcceso().Campos(); }
    void Ocultar() override {
        if (creado_) gFrmAcceso().Ocultar();
    }

private:
    frmAcceso& gFrmAcceso() const {
        creado_ = true;
        return ::gFrmAcceso();
    }
    mutable bool creado_ = false;
};

// Watches the application's paint events until a window other than the
// progress banner is painted, then sets the icon once that paint is over and
// the work the paint queued has run: reading the picture waits behind
// whatever the first window's paint left to do.
class IconoTrasPintar : public QObject {
public:
    explicit IconoTrasPintar(QString archivo) : archivo_(std::move(archivo)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Paint || !obj->isWidgetType()) return false;
        if (qobject_cast<Lbf_CtrlDisplay*>(static_cast<QWidget*>(obj)->window())) return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                poner();
                deleteLater();
            });
        });
        return false;
    }

private:
    void poner() const {
        if (!QFileInfo::exists(archivo_)) return;
        // The program's icon is a PNG picture: read as such, no other reader
        // is loaded to guess its format.
        QImageReader lector(archivo_, "png");
        lector.setAutoDetectImageFormat(false);
        const QImage imagen = lector.read();
        QApplication::setWindowIcon(imagen.isNull() ? QIcon(archivo_) : QIcon(QPixmap::fromImage(imagen)));
    }

    QString archivo_;
};

bool PrepararDemo() {
    QString motivo;
    try {
        frame::PrepararDemo(rt::ProgramFolder());
        return true;
    } catch (const rt::RuntimeError& e) {
        motivo = DescripcionConRuta(e);
    } catch (const std::exception& e) {
        motivo = QString::fromLocal8Bit(e.what());
    }
    ui::MsgBox(QStringLiteral("No se pudo preparar la demostración: ") + motivo, ui::vbCritical);
    return false;
}

}  // namespace

QObject* PonerIconoTrasPrimeraVentana(const QString& archivo) {
    auto* vigilante = new IconoTrasPintar(archivo);
    QCoreApplication::instance()->installEventFilter(vigilante);
    return vigilante;
}

std::unique_ptr<frmListadoArchivos> Arrancar(QStringList argumentos, const QString& carpetaEjecutable) {
    const bool demo = argumentos.removeAll(QStringLiteral("--demo")) > 0;
    setArgumentosPrograma(argumentos);

    // What the lower layers ask of the higher ones.
    static DialogoAccesoAlUsarlo dialogoAcceso;
    db::setDialogoAcceso(&dialogoAcceso);
    frame::InstalarServicioConsultas(&lookup::ProveedorInicio);
    InstalarImpresionComprobantes();

    const QString avisoInstalacion = frame::CargarInstalacion(carpetaEjecutable);
    if (!avisoInstalacion.isEmpty()) ui::MsgBox(avisoInstalacion, ui::vbExclamation);

    if (demo && !PrepararDemo()) return nullptr;

    if (argumentos.isEmpty() && QFileInfo::exists(rt::ResolvePathNoCase(rt::ProgramFolder() + kArchivoIni))) {
        try {
            setArgumentosPrograma({LineaComandoDesdeIni()});
        } catch (const rt::RuntimeError&) {
            // An unreadable INI file: start-up asks for the connection.
        }
    }

    // The session starts before the scanner window is built: a start that
    // asks for the connection or the login shows that dialog first, and the
    // window is built only for a session that goes on. The load handler then
    // runs the rest of its steps as before.
    frmListadoArchivos::IniciarSistema();
    auto ventana = std::make_unique<frmListadoArchivos>();
    ventana->inicioSistema = nullptr;
    ventana->Form_Load();
    return ventana;
}
