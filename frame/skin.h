// Window skins: the style chosen per Windows user and database in the suite's
// INI file, applied to a window through its skin control "SkinFramework1".
// A style is a Qt style plus an optional style sheet kept under the program
// folder's "Styles"; when the style's sheet file is missing nothing changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

// The skin control a skinned window carries (named "SkinFramework1").
class SkinFramework : public QObject {
    Q_OBJECT
public:
    explicit SkinFramework(QWidget* ventana);
    ~SkinFramework() override;

    // Loads the style whose files are at RutaEstilo (a style file, or a folder
    // holding the INI named IniEstilo). The style sheet is the same name with
    // the extension ".qss". A missing sheet raises error 53 and keeps the
    // style loaded before.
    void LoadSkin(const QString& RutaEstilo, const QString& IniEstilo);
    // Applies the loaded style to the window and its children; raises error
    // 5 when no style is loaded.
    void ApplyWindow(QWidget* ventana);
    int ApplyOptions = 0;

    QString estiloQt() const { return estiloQt_; }
    QString hoja() const { return hoja_; }
    QString archivoHoja() const { return archivoHoja_; }

    // The Qt style of each file of the table.
    static QString EstiloQtDe(const QString& RutaEstilo);

private:
    QString estiloQt_;
    QString hoja_;
    QString archivoHoja_;
};

// The style number last read.
extern std::int16_t gSkin;

struct EstiloSkin {
    QString ruta;  // relative to the program folder, "\" separated
    QString ini;
};
// The style path and INI name of a style number.
EstiloSkin EstiloDeNumero(int numero);

// Reads the style of the session's Windows user and database and applies it.
// Every failing step is passed over.
void CargarSkin(QWidget* Ventana);
