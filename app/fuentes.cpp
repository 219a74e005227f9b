#include "app/fuentes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <vector>

#ifdef PLANTA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

LecturaFuentes::LecturaFuentes() {
#ifdef PLANTA_FONTCONFIG
    hilo_ = std::thread([this] {
        // The toolkit's font database asks for the same configuration and
        // finds it ready; read twice at once, one of the two copies is dropped.
        FcInit();
        QStringList familias;
        {
            std::unique_lock<std::mutex> l(m_);
            leida_ = true;
            cambio_.notify_all();
            cambio_.wait(l, [this] { return preparar_ || terminar_; });
            if (!preparar_) return;
            familias = familias_;
        }
        // The font list, and for the application's font and each family the
        // fonts it falls back on (the toolkit's font database is safe to use
        // from any thread once the application object exists).
        QFontDatabase::families();
        std::vector<QFont> tipos{QFont()};
        for (const QString& familia : familias) tipos.emplace_back(familia);
        for (const QFont& tipo : tipos) {
            const QFontMetrics medidas(tipo);
            medidas.height();
            medidas.horizontalAdvance(QStringLiteral("Aa"));
        }
    });
#endif
}

LecturaFuentes::~LecturaFuentes() { Terminar(); }

void LecturaFuentes::Esperar() {
    std::unique_lock<std::mutex> l(m_);
    cambio_.wait(l, [this] { return leida_ || !hilo_.joinable(); });
}

void LecturaFuentes::Preparar(const QStringList& familias) {
    std::lock_guard<std::mutex> l(m_);
    familias_ = familias;
    preparar_ = true;
    cambio_.notify_all();
}

void LecturaFuentes::Terminar() {
    {
        std::lock_guard<std::mutex> l(m_);
        terminar_ = true;
        cambio_.notify_all();
    }
    if (hilo_.joinable()) hilo_.join();
}
