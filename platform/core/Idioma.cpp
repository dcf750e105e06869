#include "Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace Idioma {

bool Configurar() {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    auto traducao = std::make_unique<QTranslator>();
    if (!traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(traducao.get())) return false;
    // The application object owns it from here, so it lives as long as the texts it translates.
    traducao.release()->setParent(app);
    return true;
}

} // namespace Idioma
