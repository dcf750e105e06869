#pragma once

// The project's NF-e samples, for the tests of every layer.
#include <QDir>
#include <QString>
#include <QStringList>

namespace AmostrasNFe {

inline const QString Pasta = QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples");

// The samples that are schema-valid nfeProc envelopes, as full paths.
inline QStringList Validas() {
    QStringList nomes = QDir(Pasta).entryList({QStringLiteral("351808341287450001525500100004*-nfe.xml")});
    nomes << QStringLiteral("26180875335849000115550010000016871192213331-nfe.xml")
          << QStringLiteral("41170706117473000150550010000463202612756525-procNFe.xml");
    for (QString& n : nomes)
        n = Pasta + QLatin1Char('/') + n;
    return nomes;
}

} // namespace AmostrasNFe
