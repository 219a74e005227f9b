// InicioSistema: the start-up every program of the suite shares. It shows the
// banner, takes the connection data from the caller's command text, the
// program's arguments or the INI file "KD714MZ.INI", works out the
// workstation key, connects gDB and the statistics connection, prepares the
// lookup service, loads the session settings, checks the user (three tries in
// frmAcceso) and writes the access-log row. When it cannot go on it tells the
// operator why and ends the program (ui::EndProgram).
#pragma once

#include <QString>
#include <QStringList>

// The installation's settings that start-up needs. None is built into the
// code: CargarInstalacion (instalacion.h) reads them from the installation's
// settings file at start; they are empty until then.
struct InstalacionInicio {
    QString usuarioBase;              // login user of the main database
    QString passwordBase;             // and its password
    QString usuarioEstadisticas;      // login of the statistics database
    QString passwordEstadisticas;
    QString usuarioIniPorDefecto;     // INI "Usuario" when missing
    QString passwordIniPorDefecto;    // INI "UserPassWord" when missing
};
InstalacionInicio& gInstalacion();

// The program's own command-line arguments (joined by blanks); by default the
// application's arguments after the program name.
QString ArgumentosPrograma();
void setArgumentosPrograma(const QStringList& argumentos);

// The program's help file: the program folder + "htmlhelp/rerarerirud.chm".
QString ArchivoAyuda();

// The INI file's name as start-up spells it.
inline const QString kArchivoIni = QStringLiteral("KD714mz.INI");

// The command line of the INI step: the connection and user of the
// workstation's "BaseDeDatos" section, defaults from the installation.
QString LineaComandoDesdeIni();

void InicioSistema(bool LeerIni, const QString& Comando, QString& CadenaConexion, long Plataforma);

// Opens the statistics connection QS_ESTADISTICAS on the main server and
// sets gTimeOut from its "TimeOut" key (90 by default). Passes over every
// failure.
void ConectaEstadisticas();
