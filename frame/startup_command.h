// The session command line: items "@Name=value;" separated by "; " (the
// marker "zorv@" may stand between them), the INI-built line, the server part
// of a server text and the workstation key.
#pragma once

#include <QString>
#include <optional>

namespace frame {

// One item read from a command line.
struct ItemComando {
    bool presente = false;   // the item name was found
    bool invalido = false;   // found without a closing ";" (the value stays empty)
    QString valor;           // every "=" removed, blanks trimmed
};

// Reads the item `nombre` (e.g. "@Usuario"): the first place where the name
// stands as a whole item name (letters compared without regard to case, the
// name not followed by a letter, digit or "_"), its value up to the next ";".
// Without a closing ";" the item "@ParametroAdicional" takes the next 19
// characters; any other item is invalid and its value stays empty.
ItemComando LeerItemComando(const QString& linea, const QString& nombre);

// The eight items start-up reads, in reading order.
struct ItemsComando {
    ItemComando ParametroAdicional, Menu, Server, DbName, Usuario, UsuarioLogeado, Password, Caja;
    bool algunoInvalido() const;
};
ItemsComando LeerItemsComando(const QString& linea);

// The command line the INI step builds from the four values (every "|"
// removed from each).
QString LineaComandoIni(QString servidor, QString dbName, QString usuario, QString password);

// The server part of a server text: after the first "/", before the first ":".
// An embedded server ("sqlite:<folder>") is returned as it is.
QString NombreServidor(const QString& servidor);

// NOMBREPC|USUARIO in upper case; cut to its first 50 characters when the
// text without surrounding blanks is longer than 50.
QString ClaveEquipoSesion(const QString& nombrePC, const QString& usuarioWindows);

// The INI section of the connection data: NOMBREPC|USUARIO + "BaseDeDatos",
// not cut.
QString SeccionBaseDeDatos(const QString& nombrePC, const QString& usuarioWindows);

}  // namespace frame
